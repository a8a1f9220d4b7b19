#include "parser/parse_message.h"

#include "parser/message_builder.h"

namespace tagwright::parser {

FixMessage parse_message(std::string_view chunk) { return detail::MessageBuilder().build(chunk); }

}  // namespace tagwright::parser
