#pragma once

// The rows of the field table when a richer dictionary answers for the message: every field at
// its group depth, a row "N of M" before each group entry, the checks a field fails in its
// Value Description, and the required fields the message lacks after its last field.

#include <cstddef>
#include <string>
#include <vector>

#include "checks/message_checks.h"
#include "parser/fix_message.h"

namespace tagwright::components::detail {

struct CheckedRow {
  enum class Kind {
    field,     // the field at `field`
    entry,     // the start of the group entry whose first field is at `field`
    missing,   // the required field `tag` the message lacks
  };
  Kind kind = Kind::field;
  std::size_t field = 0;
  int tag = 0;
  int depth = 0;  // the field's or the entry's group depth; 0 outside groups

  friend bool operator==(const CheckedRow&, const CheckedRow&) = default;
};

// The rows in order. " Skip common fields" leaves out the common fields' rows, missing or not.
std::vector<CheckedRow> checked_rows(const parser::FixMessage& message, const checks::MessageChecks& checks,
                                     bool skip_common_fields);

// What the checks say of the field at `field`: "wrong: should be 062" for a BodyLength or
// CheckSum, "3 entries expected, 2 found" for a group count that does not match; empty when
// the field passes.
std::string field_check_text(const checks::MessageChecks& checks, std::size_t field);

// The text of an entry row: "2 of 3".
std::string entry_text(const checks::GroupPlace& place);

inline constexpr std::string_view MISSING_REQUIRED_TEXT = "missing (required)";
inline constexpr std::string_view LACKS_DELIMITER_TEXT = "does not begin with the group's first field";

}  // namespace tagwright::components::detail
