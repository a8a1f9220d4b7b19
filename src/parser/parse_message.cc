/*
 * Each call builds a fresh builder with no arena, so nothing carries from one chunk to the next;
 * the second overload takes the DefaultApplVerID from its caller instead.
 */
#include "parser/parse_message.h"

#include "parser/message_builder.h"

namespace tagwright::parser {

FixMessage parse_message(std::string_view chunk) { return detail::MessageBuilder().build(chunk); }

FixMessage parse_message(std::string_view chunk, const dictionary::Vocabulary& vocabulary,
                         dictionary::ApplVerCode default_appl_ver_id) {
  detail::MessageBuilder builder(nullptr, vocabulary);
  // Set before build, since the builder uses it only for chunks with no earlier Logon.
  builder.set_default_appl_ver_id(default_appl_ver_id);
  return builder.build(chunk);
}

}  // namespace tagwright::parser
