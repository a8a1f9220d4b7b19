#pragma once

// The texts of one richer vocabulary, each given a 16-bit id once. Ids below
// built_in_text_count() are the built-in ids and mean the same texts; the dictionaries'
// own texts take the ids after them, as far as 16 bits reach.
//
// Texts are interned while a chain's tables are built (under a lock) and read while
// messages are parsed (without one): an id is only handed out after its text is stored,
// and stored texts never move, so reading an id obtained from a built table is safe on
// any thread.

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "dictionary/text_ids.h"

namespace tagwright::dictionary {

class TextInterner {
 public:
  TextInterner();

  // The id of `text`, the same for equal texts; std::nullopt once every 16-bit id is
  // taken. `text` must outlive the interner: it is kept as a view.
  std::optional<TextId> intern(std::string_view text);

  // The text of an id this interner gave (or a built-in id); empty for any other.
  std::string_view text(TextId id) const {
    if (id < built_in_count_) return dictionary::text(id);
    const auto& block = blocks_[id / BLOCK_SIZE];
    return block ? block[id % BLOCK_SIZE] : std::string_view{};
  }

 private:
  static constexpr std::size_t ID_COUNT = std::size_t{1} << 16;
  static constexpr std::size_t BLOCK_SIZE = 256;

  std::size_t built_in_count_;
  std::size_t next_id_;
  std::mutex lock_;  // held while interning
  std::unordered_map<std::string_view, TextId> ids_;
  // Fixed blocks, made as ids reach them, so that stored texts never move.
  std::array<std::unique_ptr<std::string_view[]>, ID_COUNT / BLOCK_SIZE> blocks_;
};

}  // namespace tagwright::dictionary
