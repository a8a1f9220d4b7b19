#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "parser/fix_message.h"

namespace tagwright::format {

// What a row for a store says beside the message itself.
struct StoreRowPlace {
  std::uint64_t row = 0;      // the message's position in the log, from 0
  std::string_view file;      // the input it was read from, as named
  std::string_view received;  // the line prefix's time stamp as written; empty without one
  std::optional<std::int64_t> received_ns;  // that time since 1970-01-01 UTC, when it has a date
  std::string_view direction;               // "in", "out" or empty
};

// One message as one flat JSON object (a line of JSON Lines) with the members of STORE_COLUMNS, in
// that order, each always present: a missing text is "", a missing number 0, so that every store
// loads the row with its plain defaults. Texts are escaped as append_json_string does. Whenever
// `out` has grown past `drain_size`, `drain` is called to write it out (and empty it), so that a
// huge message is never held whole in `out`.
void append_store_row(std::string& out, const parser::FixMessage& message, const StoreRowPlace& place,
                      std::size_t drain_size, const std::function<void(std::string&)>& drain);

// The same, the line kept whole in `out`.
void append_store_row(std::string& out, const parser::FixMessage& message, const StoreRowPlace& place);

}  // namespace tagwright::format
