/*
 * Resolves which dictionaries apply to a message and answers lookups over such a list. Each lookup
 * scans the list in order and takes the first dictionary with an answer. Group lookups go through
 * group_owner, so a group's definition and its other delimiters come from the same dictionary.
 */
#include "checks/message_dictionaries.h"

#include <string>

#include "dictionary/chain_names.h"
#include "dictionary/dictionary.h"
#include "dictionary/tags.h"

namespace tagwright::checks {
namespace {

// Compared as text against each field's tag, as first_value does.
constexpr std::string_view APPL_VER_ID = "1128";

// The value of the first field with this tag; empty when there is none.
std::string_view first_value(const parser::FieldList& fields, std::string_view tag) {
  for (const parser::FixField& field : fields) {
    // Only the first occurrence counts; a later repeat of the tag is ignored.
    if (field.tag == tag) return field.value;
  }
  return {};
}

// The dictionary of `dictionaries` that defines the count tag's group; nullptr when none does.
const dictionary::FixDictionary* group_owner(DictionaryList dictionaries, int count_tag) {
  for (const dictionary::FixDictionary* dictionary : dictionaries) {
    if (dictionary->group(count_tag) != nullptr) return dictionary;
  }
  return nullptr;
}

}  // namespace

int tag_number(std::string_view tag) { return dictionary::chain_tag_number(tag); }

std::vector<const dictionary::FixDictionary*> message_dictionaries(const dictionary::Vocabulary& vocabulary,
                                                                   const parser::FixMessage& message) {
  // A message lacking BeginString or ApplVerID passes an empty view in that slot.
  const dictionary::MessageContext context{first_value(message.fields, tags::BEGIN_STRING.text),
                                           first_value(message.fields, APPL_VER_ID),
                                           message.fields.default_appl_ver_id(), message.msg_type};
  return vocabulary.dictionaries_for(context);
}

const dictionary::GroupDefinition* find_group(DictionaryList dictionaries, int count_tag) {
  const dictionary::FixDictionary* owner = group_owner(dictionaries, count_tag);
  return owner != nullptr ? owner->group(count_tag) : nullptr;
}

const std::vector<int>& find_other_delimiters(DictionaryList dictionaries, int count_tag) {
  // Static, so the returned reference outlives the call when no dictionary owns the group.
  static const std::vector<int> NONE;
  const dictionary::FixDictionary* owner = group_owner(dictionaries, count_tag);
  return owner != nullptr ? owner->other_delimiters(count_tag) : NONE;
}

const dictionary::MessageDefinition* find_message(DictionaryList dictionaries, std::string_view msg_type) {
  for (const dictionary::FixDictionary* dictionary : dictionaries) {
    if (const dictionary::MessageDefinition* message = dictionary->message(msg_type)) return message;
  }
  return nullptr;
}

std::string_view find_field_name(DictionaryList dictionaries, int tag) {
  for (const dictionary::FixDictionary* dictionary : dictionaries) {
    std::string_view name = dictionary->field_name(tag);
    // An empty name means this dictionary does not name the tag, so the next one is tried.
    if (!name.empty()) return name;
  }
  // When no dictionary names the tag, the built-in names are asked with the tag as decimal text,
  // for example 453 as "453".
  return dictionary::tag_name(std::to_string(tag));
}

}  // namespace tagwright::checks
