#include "checks/framing_check.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "dictionary/tags.h"

namespace tagwright::checks {
namespace {

constexpr char DELIMITER = '|';
constexpr unsigned char SOH = 0x01;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether the "|" at `at` separates fields: the text after it begins with digits and "=", or
// it ends the text, which the callers end at the delimiter before the CheckSum.
bool separates_fields(std::string_view text, std::size_t at) {
  if (at + 1 == text.size()) return true;
  std::size_t i = at + 1;
  while (i < text.size() && is_digit(text[i])) ++i;
  return i > at + 1 && i < text.size() && text[i] == '=';
}

// Where a view into `source` begins, as an offset.
std::size_t offset_in(std::string_view source, std::string_view part) {
  return static_cast<std::size_t>(part.data() - source.data());
}

bool states(std::string_view value, std::size_t expected) {
  std::size_t stated = 0;
  const char* end = value.data() + value.size();
  auto [stop, error] = std::from_chars(value.data(), end, stated);
  return !value.empty() && error == std::errc() && stop == end && stated == expected;
}

unsigned sum_modulo_256(std::string_view text) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool soh = text[i] == DELIMITER && separates_fields(text, i);
    sum += soh ? SOH : static_cast<unsigned char>(text[i]);
  }
  return sum % 256;
}

std::string three_digits(unsigned value) {
  return {static_cast<char>('0' + value / 100), static_cast<char>('0' + value / 10 % 10),
          static_cast<char>('0' + value % 10)};
}

}  // namespace

std::string check_sum_of(std::string_view text) { return three_digits(sum_modulo_256(text)); }

FramingCheck check_framing(const parser::FieldList& fields) {
  FramingCheck check;
  const std::string_view source = fields.source();
  std::optional<std::size_t> body_length;
  std::optional<std::size_t> check_sum;
  for (std::size_t i = 0; i < fields.size() && !check_sum; ++i) {
    const std::string_view tag = fields[i].tag;
    if (tag == tags::BODY_LENGTH.text && !body_length) body_length = i;
    if (tag == tags::CHECK_SUM.text) check_sum = i;
  }
  check.lacks_body_length = !body_length;
  check.lacks_check_sum = !check_sum;
  if (!check_sum) return check;

  // The delimiter before the CheckSum field ends the body; the parser split the field there.
  const parser::FixField sum_field = fields[*check_sum];
  // (npos + 1 is 0: a CheckSum that is the first field sums nothing.)
  const std::size_t start = offset_in(source, fields.front().tag);
  const std::size_t body_end = std::max(start, source.rfind(DELIMITER, offset_in(source, sum_field.tag)) + 1);
  const unsigned expected_sum = sum_modulo_256(source.substr(start, body_end - start));
  if (!states(sum_field.value, expected_sum)) check.check_sum = WrongValue{*check_sum, three_digits(expected_sum)};
  if (body_length) {
    const parser::FixField length_field = fields[*body_length];
    const std::size_t body_start = source.find(DELIMITER, offset_in(source, length_field.value)) + 1;
    const std::size_t expected_length = body_end - body_start;
    if (!states(length_field.value, expected_length)) {
      check.body_length = WrongValue{*body_length, std::to_string(expected_length)};
    }
  }
  return check;
}

}  // namespace tagwright::checks
