/*
 * Builds a FixDictionary for one version from the constant tables in standard_data, copying its
 * fields with their coded values, its messages with their required tags, and its groups.
 * standard_dictionary builds each version on first request and hands every later caller the same
 * shared, immutable dictionary.
 */
#include "dictionary/standard_dictionary.h"

#include <array>
#include <iterator>
#include <mutex>
#include <string>

#include "dictionary/standard_data.h"

namespace tagwright::dictionary {

std::shared_ptr<const FixDictionary> build_standard_dictionary(FixVersion version) {
  const auto& tables = standard_data::TABLES;
  // A version index past the tables gives nullptr rather than reading outside versions.
  if (static_cast<std::size_t>(version) >= std::size(tables.versions)) return nullptr;
  const auto& data = tables.versions[static_cast<int>(version)];
  auto dictionary = std::make_shared<FixDictionary>();
  dictionary->source = std::string(version_name(version));
  for (std::size_t i = 0; i < data.field_count; ++i) {
    const auto& field = data.fields[i];
    const int tag = static_cast<int>(field.tag);
    dictionary->add_field(tag, tables.text(field.name));
    // Each field's values are a slice of the value pool shared by all versions, found by index;
    // descriptions are taken from the text pool as they are.
    for (std::uint32_t v = field.values_begin; v < field.values_begin + field.values_count; ++v) {
      dictionary->add_value(tag, tables.text(tables.values[v].value), tables.text(tables.values[v].description));
    }
  }
  for (std::size_t i = 0; i < data.message_count; ++i) {
    const auto& entry = data.messages[i];
    MessageDefinition message;
    message.msg_type = std::string(tables.text(entry.msg_type));
    message.name = std::string(tables.text(entry.name));
    // Required tags, like group members below, are copied out of a slice of the shared TAGS pool.
    const std::uint32_t* tags = tables.tags + entry.required_begin;
    message.required_tags.assign(tags, tags + entry.required_count);
    dictionary->add_message(std::move(message));
  }
  for (std::size_t i = 0; i < data.group_count; ++i) {
    const auto& entry = data.groups[i];
    GroupDefinition group;
    group.count_tag = static_cast<int>(entry.count_tag);
    group.delimiter_tag = static_cast<int>(entry.delimiter);
    const std::uint32_t* members = tables.tags + entry.members_begin;
    group.member_tags.assign(members, members + entry.members_count);
    dictionary->add_group(std::move(group));
    // A second definition beginning with another field records that field as another delimiter.
    const std::uint32_t* others = tables.tags + entry.others_begin;
    for (const std::uint32_t* other = others; other != others + entry.others_count; ++other) {
      const int tag = static_cast<int>(*other);
      dictionary->add_group({static_cast<int>(entry.count_tag), tag, {tag}});
    }
  }
  return dictionary;
}

std::shared_ptr<const FixDictionary> standard_dictionary(FixVersion version) {
  // One flag and one slot per version. call_once makes concurrent first callers wait for a single
  // build, and a nullptr result also stays cached.
  static std::array<std::once_flag, FIX_VERSION_COUNT> built;
  static std::array<std::shared_ptr<const FixDictionary>, FIX_VERSION_COUNT> dictionaries;
  const auto index = static_cast<std::size_t>(version);
  if (index >= dictionaries.size()) return nullptr;
  std::call_once(built[index], [&] { dictionaries[index] = build_standard_dictionary(version); });
  return dictionaries[index];
}

}  // namespace tagwright::dictionary
