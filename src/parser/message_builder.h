#pragma once

#include <string_view>
#include <vector>

#include "parser/field_list.h"
#include "parser/fix_message.h"

namespace tagwright::parser::detail {

enum class RecordWidth {
  automatic,  // narrow records when the chunk allows them
  wide,       // wide records whatever the size (lets tests exercise the > 4 GiB layout)
};

// What parse_message does, keeping its scratch space between chunks so that parsing a
// long log allocates only the messages themselves.
class MessageBuilder {
 public:
  FixMessage build(std::string_view chunk, RecordWidth width = RecordWidth::automatic);

 private:
  std::vector<NarrowFieldRecord> narrow_;
  std::vector<WideFieldRecord> wide_;
};

}  // namespace tagwright::parser::detail
