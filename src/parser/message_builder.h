#pragma once

#include <string_view>
#include <vector>

#include "parser/field_list.h"
#include "parser/fix_message.h"
#include "parser/record_arena.h"

namespace tagwright::parser::detail {

enum class RecordWidth {
  automatic,  // the narrowest records the chunk allows
  narrow,     // narrow or wide records whatever the size (lets tests exercise the > 64 KiB layout)
  wide,       // wide records whatever the size (lets tests exercise the > 4 GiB layout)
};

// What parse_message does, keeping its scratch space between chunks so that parsing a
// long log allocates only the messages themselves: each in a block of its own, or,
// given an arena, in the arena.
class MessageBuilder {
 public:
  explicit MessageBuilder(RecordArena* arena = nullptr) : arena_(arena) {}

  FixMessage build(std::string_view chunk, RecordWidth width = RecordWidth::automatic);

 private:
  RecordArena* arena_;
  std::vector<CompactFieldRecord> compact_;
  std::vector<NarrowFieldRecord> narrow_;
  std::vector<WideFieldRecord> wide_;
};

}  // namespace tagwright::parser::detail
