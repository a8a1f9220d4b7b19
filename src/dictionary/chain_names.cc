/*
 * Builds the lookup tables behind ChainNames once per chain. The constructor walks the
 * dictionaries in order and keeps the first tag name and the first value description it meets. Tag
 * names then go into a vector indexed by tag, with a map for tags past the dense range. Value
 * tables are stored in one vector and reached through 1-based indices per tag. ValueTable puts
 * single ASCII characters into an array and longer values into a hash map.
 */
#include "dictionary/chain_names.h"

#include <algorithm>
#include <map>
#include <optional>

#include "dictionary/tags.h"

namespace tagwright::dictionary {
namespace {

// Tags up to this are indexed directly: every standard tag and most venue tags.
constexpr int DENSE_TAGS = 1 << 16;

}  // namespace

// The array is made only on first use, so a tag whose values are all longer than one character
// never pays for it.
void ChainNames::ValueTable::add(std::string_view value, TextId id) {
  if (value.size() == 1 && static_cast<unsigned char>(value[0]) < SINGLE_CHARACTERS) {
    if (!single_) single_ = std::make_unique<std::array<TextId, SINGLE_CHARACTERS>>();
    (*single_)[static_cast<unsigned char>(value[0])] = id;
  } else {
    // The key is a view of the dictionary's own text, so the dictionaries must outlive this table.
    others_.emplace(value, id);
  }
}

bool ChainNames::ValueTable::contains(std::string_view value) const { return find(value) != EMPTY_TEXT_ID; }

ChainNames::ChainNames(std::span<const FixDictionary* const> dictionaries, TextInterner& texts) {
  // The first dictionary of the chain to give a text wins; one the interner cannot hold
  // takes the built-in answer, so that a lower dictionary never answers in its place.
  std::map<int, TextId> names;
  // std::map keeps tags ascending, so value_tables_ is filled in tag order below.
  std::map<int, ValueTable> values;
  for (const FixDictionary* dictionary : dictionaries) {
    for (int tag : dictionary->defined_tags()) {
      // A negative tag is never stored; lookups of one fall back to the built-in answers.
      if (tag < 0) continue;
      std::string_view name = dictionary->field_name(tag);
      // Checking names first makes the first dictionary that names a tag win over later ones.
      if (!name.empty() && !names.contains(tag)) {
        names.emplace(tag, texts.intern(name).value_or(dictionary::tag_name_id(tag)));
      }
      // MsgType's table is filled from the message definitions instead, so their names are its
      // descriptions.
      if (tag == tags::MSG_TYPE.number) continue;  // described by the message names below
      for (auto [value, description] : dictionary->values(tag)) {
        if (description.empty()) continue;
        ValueTable& table = values[tag];
        // As with names, a value already described by an earlier dictionary keeps that
        // description.
        if (!table.contains(value)) {
          table.add(value, texts.intern(description).value_or(dictionary::value_description_id(tag, value)));
        }
      }
    }
    // Message names are checked against the same MsgType table, so an earlier dictionary's message
    // name wins too.
    for (const MessageDefinition* message : dictionary->messages()) {
      if (message->name.empty()) continue;
      ValueTable& table = values[tags::MSG_TYPE.number];
      if (!table.contains(message->msg_type)) {
        table.add(message->msg_type, texts.intern(message->name).value_or(msg_type_name_id(message->msg_type)));
      }
    }
  }

  // dense_size is one past the highest tag seen, capped at DENSE_TAGS. Tags 35 and 9071 give 9072,
  // while a tag of 70000 gives 65536 and is stored in the far maps.
  int dense_size = 0;
  for (const auto& entry : names) dense_size = std::max(dense_size, std::min(entry.first + 1, DENSE_TAGS));
  for (const auto& entry : values) dense_size = std::max(dense_size, std::min(entry.first + 1, DENSE_TAGS));
  names_.resize(static_cast<std::size_t>(dense_size));
  // Every index starts with the built-in answer, so a tag the chain does not name answers as
  // before.
  for (int tag = 0; tag < dense_size; ++tag) names_[tag] = dictionary::tag_name_id(tag);
  for (auto [tag, id] : names) (tag < dense_size ? names_[tag] : far_names_[tag]) = id;

  // A 0 means no table; nonzero entries hold position + 1.
  value_tables_of_.assign(static_cast<std::size_t>(dense_size), 0);
  value_tables_.reserve(values.size());
  for (auto& [tag, table] : values) {
    value_tables_.push_back(std::move(table));
    // The size after push_back is the new table's position plus one, matching the 1-based
    // indexing.
    auto index = static_cast<std::uint32_t>(value_tables_.size());
    (tag < dense_size ? value_tables_of_[tag] : far_value_tables_of_[tag]) = index;
  }
}

}  // namespace tagwright::dictionary
