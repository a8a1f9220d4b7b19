#pragma once

// Field names to field numbers, for reading a dictionary file that refers to every field
// by name. One flat table (open addressing, names copied side by side) rather than a map
// of nodes: a file looks a name up for every reference, and nodes spread over the heap made
// those lookups a third of the load.

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright::dictionary {

class FieldNumbers {
 public:
  explicit FieldNumbers(std::pmr::memory_resource* memory = std::pmr::get_default_resource())
      : slots_(memory), names_(memory) {}

  // Numbers are 1 or more; a name given again takes the new number.
  void set(std::string_view name, int number);
  // 0 when the name is not set.
  int find(std::string_view name) const;
  // Room for `names` names in all, set without growing the table again: each growth takes
  // fresh memory and moves every slot.
  void reserve(std::size_t names);

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t name_at = 0;  // in names_
    std::uint32_t name_size = 0;  // 0: an empty slot
    int number = 0;
  };
  std::size_t slot_of(std::string_view name, std::uint64_t hash) const;
  void grow(std::size_t slots);

  std::pmr::vector<Slot> slots_;  // a power of two of them, at most half used
  std::size_t used_ = 0;
  std::pmr::string names_;
};

}  // namespace tagwright::dictionary
