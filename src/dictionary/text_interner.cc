/*
 * Gives each distinct text one 16-bit id. The map is seeded with the built-in texts so that equal
 * texts reuse their ids, and each new text is stored in a fixed block under the lock, so text()
 * keeps returning stable views.
 */
#include "dictionary/text_interner.h"

namespace tagwright::dictionary {

TextInterner::TextInterner() : built_in_count_(built_in_text_count()), next_id_(built_in_count_) {
  // A dictionary text equal to a built-in one takes the built-in id.
  for (std::size_t id = 0; id < built_in_count_; ++id) {
    // try_emplace keeps the first id when two built-in texts are equal, such as "New", so those
    // texts map to the lowest id.
    ids_.try_emplace(dictionary::text(static_cast<TextId>(id)), static_cast<TextId>(id));
  }
}

std::optional<TextId> TextInterner::intern(std::string_view text) {
  std::lock_guard guard(lock_);
  if (auto found = ids_.find(text); found != ids_.end()) return found->second;
  if (next_id_ >= ID_COUNT) return std::nullopt;
  auto& block = blocks_[next_id_ / BLOCK_SIZE];
  if (!block) block = std::make_unique<std::string_view[]>(BLOCK_SIZE);
  block[next_id_ % BLOCK_SIZE] = text;
  auto id = static_cast<TextId>(next_id_++);
  ids_.emplace(text, id);
  return id;
}

}  // namespace tagwright::dictionary
