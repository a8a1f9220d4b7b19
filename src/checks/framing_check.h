#pragma once

// Whether a message's BodyLength (9) and CheckSum (10) agree with its text.
//
// The parser's text of a message has "|" where the log had SOH (or "\x01", "^A", or "|"
// itself). FIX counts and sums the message as sent, with SOH between fields, so a "|" counts as
// SOH (0x01) where it separates fields: where the text after it begins with a tag, digits and
// "=". Any other "|" was part of a value and counts as itself.
//
// BodyLength: the bytes from after the delimiter that ends the BodyLength field up to and
// including the delimiter before the CheckSum field. CheckSum: the sum of the bytes from the
// message's first field up to and including that same delimiter, modulo 256, written as three
// digits. The first BodyLength field and the first CheckSum field after it are the ones checked.

#include <cstddef>
#include <optional>
#include <string>

#include "parser/field_list.h"

namespace tagwright::checks {

// A field whose value is not what the message's text gives.
struct WrongValue {
  std::size_t field = 0;  // its position among the message's fields
  std::string expected;   // the value it should have: "65", "062"

  friend bool operator==(const WrongValue&, const WrongValue&) = default;
};

struct FramingCheck {
  bool lacks_body_length = false;  // no BodyLength field
  bool lacks_check_sum = false;    // no CheckSum field (after the BodyLength, when there is one)
  std::optional<WrongValue> body_length;
  std::optional<WrongValue> check_sum;

  bool failed() const { return lacks_body_length || lacks_check_sum || body_length || check_sum; }
};

FramingCheck check_framing(const parser::FieldList& fields);

// The CheckSum of `text`, a message up to and including the delimiter before its CheckSum field,
// as FIX sends it: each "|" that separates fields, and the last, counted as SOH. Three digits.
std::string check_sum_of(std::string_view text);

}  // namespace tagwright::checks
