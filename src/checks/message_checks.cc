/*
 * Runs the checks of one message in order: framing, then group layout, then required tags. The
 * required-tag check reads the layout so that it counts only fields outside groups.
 */
#include "checks/message_checks.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>


namespace tagwright::checks {

std::vector<int> missing_required_tags(const parser::FixMessage& message, std::span<const GroupPlace> layout,
                                       DictionaryList dictionaries) {
  const dictionary::MessageDefinition* definition = find_message(dictionaries, message.msg_type);
  if (definition == nullptr) return {};
  std::unordered_set<int> held;
  for (std::size_t i = 0; i < message.fields.size(); ++i) {
    // Fields past the end of the layout count as outside groups, so a short layout never hides a
    // held tag.
    if (i >= layout.size() || layout[i].depth == 0) held.insert(tag_number(message.fields[i].tag));
  }
  std::vector<int> missing;
  // Keeps the definition's order: with 49 and 56 required and only 49 held, the result is 56.
  std::copy_if(definition->required_tags.begin(), definition->required_tags.end(), std::back_inserter(missing),
               [&](int tag) { return !held.contains(tag); });
  return missing;
}

MessageChecks check_message(const parser::FixMessage& message, DictionaryList dictionaries) {
  MessageChecks checks;
  checks.framing = check_framing(message.fields);
  checks.layout = group_layout(message.fields, dictionaries);
  checks.missing_required = missing_required_tags(message, checks.layout, dictionaries);
  return checks;
}

}  // namespace tagwright::checks
