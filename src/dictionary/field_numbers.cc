/*
 * Implements FieldNumbers as a linear-probing hash table. set and find hash the name, and slot_of
 * walks from hash & mask to either the matching slot or the first empty one. grow rehashes every
 * used slot into a larger table whenever an insert would make it more than half full.
 */
#include "dictionary/field_numbers.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

namespace tagwright::dictionary {

namespace {

// A power of two, so hash & mask picks a slot.
constexpr std::size_t FEWEST_SLOTS = 64;

std::uint64_t hash_of(std::string_view name) { return std::hash<std::string_view>{}(name); }

}  // namespace

// The slot holding `name`, or the empty one where it belongs.
std::size_t FieldNumbers::slot_of(std::string_view name, std::uint64_t hash) const {
  std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    // Because at most half the slots are ever used, the walk always reaches an empty slot and
    // ends.
    if (slot.name_size == 0) return at;
    if (slot.hash == hash && slot.name_size == name.size() &&
        std::memcmp(names_.data() + slot.name_at, name.data(), name.size()) == 0) {
      return at;
    }
  }
}

void FieldNumbers::set(std::string_view name, int number) {
  if (name.empty()) return;
  // The check runs before the insert, even for a name already present. With 64 slots, the 33rd
  // name makes 2 * 33 = 66 > 64, so the table grows to 128 slots.
  if (2 * (used_ + 1) > slots_.size()) grow(std::max(FEWEST_SLOTS, 2 * slots_.size()));
  std::uint64_t hash = hash_of(name);
  Slot& slot = slots_[slot_of(name, hash)];
  if (slot.name_size == 0) {
    slot = Slot{hash, static_cast<std::uint32_t>(names_.size()), static_cast<std::uint32_t>(name.size()), number};
    names_.append(name);
    ++used_;
  }
  slot.number = number;
}

int FieldNumbers::find(std::string_view name) const {
  // A missing name lands on an empty slot, whose number is 0.
  if (name.empty() || slots_.empty()) return 0;
  return slots_[slot_of(name, hash_of(name))].number;
}

void FieldNumbers::reserve(std::size_t names) {
  std::size_t slots = FEWEST_SLOTS;
  while (slots < 2 * (names + 1)) slots *= 2;
  if (slots > slots_.size()) grow(slots);
}

void FieldNumbers::grow(std::size_t slots) {
  // The new table takes the old one's allocator, so it draws from the same memory resource.
  std::pmr::vector<Slot> old = std::exchange(slots_, std::pmr::vector<Slot>(slots, slots_.get_allocator()));
  std::size_t mask = slots - 1;
  for (const Slot& slot : old) {
    if (slot.name_size == 0) continue;
    std::size_t at = slot.hash & mask;
    while (slots_[at].name_size != 0) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

}  // namespace tagwright::dictionary
