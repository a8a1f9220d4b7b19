#pragma once

// The answers of one chain of dictionaries (custom files, then the standard dictionary
// of one version, then the built-in vocabulary), worked out once so that naming a
// parsed field costs a few reads: tag names and the value tables of coded tags by tag
// number, message names by MsgType. Ids are those of the vocabulary's TextInterner.
//
// A text the interner has no id left for gives the built-in answer instead.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dictionary/fix_dictionary.h"
#include "dictionary/text_ids.h"
#include "dictionary/text_interner.h"

namespace tagwright::dictionary {

// A tag text of one to nine decimal digits, without sign, blank or leading zero, as its
// number; NOT_A_TAG_KEY for any other text. Richer vocabularies accept the long tags of
// venues (9071, 20001) that the built-in tables never list. Inline: asked once per field.
inline int chain_tag_number(std::string_view tag) {
  constexpr std::size_t MAX_TAG_DIGITS = 9;
  if (tag.empty() || tag.size() > MAX_TAG_DIGITS || tag[0] == '0') return NOT_A_TAG_KEY;
  int n = 0;
  for (char c : tag) {
    if (c < '0' || c > '9') return NOT_A_TAG_KEY;
    n = n * 10 + (c - '0');
  }
  return n;
}

class ChainNames {
 public:
  // `dictionaries` in the order they are asked, first answer wins; all must outlive this.
  ChainNames(std::span<const FixDictionary* const> dictionaries, TextInterner& texts);

  // What tag_name_id and value_description_id of text_ids.h answer, from this chain
  // first. `tag` is what chain_tag_number gave. The description of MsgType (35) is the
  // message type's name.
  TextId tag_name_id(int tag) const {
    if (tag >= 0 && static_cast<std::size_t>(tag) < names_.size()) return names_[tag];
    if (tag < 0 || far_names_.empty()) return dictionary::tag_name_id(tag);
    auto found = far_names_.find(tag);
    return found != far_names_.end() ? found->second : dictionary::tag_name_id(tag);
  }

  TextId value_description_id(int tag, std::string_view value) const {
    const ValueTable* table = value_table(tag);
    if (table != nullptr) {
      if (TextId id = table->find(value); id != EMPTY_TEXT_ID) return id;
    }
    return dictionary::value_description_id(tag, value);
  }

 private:
  // The descriptions of one tag's values. Most coded values are one ASCII character: an
  // array indexed by it answers those without hashing.
  class ValueTable {
   public:
    void add(std::string_view value, TextId id);
    bool contains(std::string_view value) const;
    // EMPTY_TEXT_ID when the value is not listed.
    TextId find(std::string_view value) const {
      if (value.size() == 1 && static_cast<unsigned char>(value[0]) < SINGLE_CHARACTERS) {
        return single_ ? (*single_)[static_cast<unsigned char>(value[0])] : EMPTY_TEXT_ID;
      }
      if (others_.empty()) return EMPTY_TEXT_ID;
      auto found = others_.find(value);
      return found != others_.end() ? found->second : EMPTY_TEXT_ID;
    }

   private:
    static constexpr std::size_t SINGLE_CHARACTERS = 128;
    std::unique_ptr<std::array<TextId, SINGLE_CHARACTERS>> single_;
    std::unordered_map<std::string_view, TextId> others_;
  };

  const ValueTable* value_table(int tag) const {
    if (tag >= 0 && static_cast<std::size_t>(tag) < value_tables_of_.size()) {
      std::uint32_t index = value_tables_of_[tag];
      return index == 0 ? nullptr : &value_tables_[index - 1];
    }
    if (tag < 0 || far_value_tables_of_.empty()) return nullptr;
    auto found = far_value_tables_of_.find(tag);
    return found != far_value_tables_of_.end() ? &value_tables_[found->second - 1] : nullptr;
  }

  // Tags below DENSE_TAGS are looked up by index, others in the maps.
  std::vector<TextId> names_;
  std::unordered_map<int, TextId> far_names_;
  std::vector<std::uint32_t> value_tables_of_;  // 1 + index into value_tables_, or 0 for none
  std::unordered_map<int, std::uint32_t> far_value_tables_of_;
  std::vector<ValueTable> value_tables_;
};

}  // namespace tagwright::dictionary
