#include "log_lines/line_prefix.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "parser/civil_date.h"

namespace tagwright::log_lines {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// The number written by text[at, at + count), all digits, or -1.
int number(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!is_digit(text[i])) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// A time stamp read at one place of the prefix.
struct Stamp {
  std::size_t end = 0;  // where its text ends
  std::int64_t ns = 0;
  bool has_date = false;
};

// HH:MM:SS and an optional fraction after `fraction_marks` at text[at]; the nanoseconds since
// midnight and where it ends.
std::optional<Stamp> time_of_day(std::string_view text, std::size_t at, std::string_view fraction_marks) {
  const int hour = number(text, at, 2);
  const int minute = number(text, at + 3, 2);
  const int second = number(text, at + 6, 2);
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60 || text[at + 2] != ':' ||
      text[at + 5] != ':') {
    return std::nullopt;
  }
  std::size_t end = at + 8;
  std::int64_t fraction_ns = 0;
  if (end + 1 < text.size() && fraction_marks.find(text[end]) != std::string_view::npos && is_digit(text[end + 1])) {
    std::size_t digits = 0;
    for (std::size_t i = end + 1; i < text.size() && is_digit(text[i]); ++i) ++digits;
    if (digits > 9) return std::nullopt;
    fraction_ns = number(text, end + 1, digits);
    for (std::size_t i = digits; i < 9; ++i) fraction_ns *= 10;
    end += 1 + digits;
  }
  if (end < text.size() && is_digit(text[end])) return std::nullopt;
  return Stamp{end, ((hour * 60LL + minute) * 60 + second) * 1'000'000'000 + fraction_ns, false};
}

// "Z", "+HH:MM", "+HHMM" or "+HH" (or "-") at text[at]: the offset in nanoseconds east of UTC.
std::optional<std::pair<std::size_t, std::int64_t>> offset(std::string_view text, std::size_t at) {
  if (at < text.size() && text[at] == 'Z') return std::pair{at + 1, std::int64_t{0}};
  if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return std::nullopt;
  const int hours = number(text, at + 1, 2);
  if (hours < 0 || hours > 23) return std::nullopt;
  std::size_t end = at + 3;
  int minutes = 0;
  if (end < text.size() && text[end] == ':') {
    minutes = number(text, end + 1, 2);
    end += 3;
  } else if (number(text, end, 2) >= 0) {
    minutes = number(text, end, 2);
    end += 2;
  }
  if (minutes < 0 || minutes > 59) return std::nullopt;
  const std::int64_t ns = (hours * 60LL + minutes) * 60 * 1'000'000'000;
  return std::pair{end, text[at] == '-' ? -ns : ns};
}

// A time stamp starting at text[at], in any of the forms read.
std::optional<Stamp> stamp_at(std::string_view text, std::size_t at) {
  const int year = number(text, at, 4);
  // YYYYMMDD-HH:MM:SS, as FIX writes its own times.
  if (year >= 0 && number(text, at + 4, 4) >= 0 && at + 8 < text.size() && text[at + 8] == '-') {
    const int month = number(text, at + 4, 2);
    const int day = number(text, at + 6, 2);
    if (parser::valid_date(year, month, day)) {
      if (std::optional<Stamp> time = time_of_day(text, at + 9, ".")) {
        const std::optional<std::int64_t> ns = parser::utc_ns(year, month, day, time->ns);
        if (!ns) return std::nullopt;
        return Stamp{time->end, *ns, true};
      }
    }
  }
  // ISO 8601: YYYY-MM-DD, a blank or "T", the time, an optional offset.
  if (year >= 0 && at + 10 < text.size() && text[at + 4] == '-' && text[at + 7] == '-' &&
      (text[at + 10] == ' ' || text[at + 10] == 'T')) {
    const int month = number(text, at + 5, 2);
    const int day = number(text, at + 8, 2);
    if (parser::valid_date(year, month, day)) {
      if (std::optional<Stamp> time = time_of_day(text, at + 11, ".,")) {
        const std::optional<std::int64_t> ns = parser::utc_ns(year, month, day, time->ns);
        if (!ns) return std::nullopt;
        Stamp stamp{time->end, *ns, true};
        if (const auto zone = offset(text, stamp.end)) {
          stamp.end = zone->first;
          stamp.ns -= zone->second;
        }
        return stamp;
      }
    }
  }
  return time_of_day(text, at, ".,");
}

struct DirectionWord {
  std::string_view text;
  Direction direction;
};
constexpr DirectionWord DIRECTION_WORDS[] = {
    {"in", Direction::in},         {"out", Direction::out},       {"incoming", Direction::in},
    {"outgoing", Direction::out},  {"inbound", Direction::in},    {"outbound", Direction::out},
    {"received", Direction::in},   {"sent", Direction::out},      {"recv", Direction::in},
    {"send", Direction::out},      {"rx", Direction::in},         {"tx", Direction::out},
};
constexpr DirectionWord DIRECTION_ARROWS[] = {
    {"<-", Direction::in}, {"->", Direction::out}, {"<<", Direction::in}, {">>", Direction::out}};

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// The directions `prefix` names, added to `in` and `out`.
void find_directions(std::string_view prefix, bool& in, bool& out) {
  const auto found = [&](Direction direction) { (direction == Direction::in ? in : out) = true; };
  for (std::size_t at = 0; at < prefix.size();) {
    if (is_alnum(prefix[at])) {
      std::size_t end = at;
      while (end < prefix.size() && is_alnum(prefix[end])) ++end;
      for (const DirectionWord& word : DIRECTION_WORDS) {
        if (equals_ignoring_case(prefix.substr(at, end - at), word.text)) found(word.direction);
      }
      at = end;
      continue;
    }
    for (const DirectionWord& arrow : DIRECTION_ARROWS) {
      const std::size_t end = at + arrow.text.size();
      if (prefix.substr(at, arrow.text.size()) == arrow.text && (at == 0 || !is_alnum(prefix[at - 1])) &&
          (end >= prefix.size() || !is_alnum(prefix[end])) &&
          (end >= prefix.size() || (prefix[end] != '<' && prefix[end] != '>' && prefix[end] != '-'))) {
        found(arrow.direction);
      }
    }
    ++at;
  }
}

// The one direction the parts name; none when they name neither or both.
Direction direction_of(std::string_view first, std::string_view second = {}) {
  bool in = false;
  bool out = false;
  find_directions(first, in, out);
  find_directions(second, in, out);
  if (in == out) return Direction::none;
  return in ? Direction::in : Direction::out;
}

}  // namespace

std::optional<std::int64_t> dated_received_ns(const LinePrefix& prefix) {
  return prefix.has_date ? prefix.received_ns : std::nullopt;
}

std::string_view received_time_of_day(std::string_view received) {
  // The time starts two digits before its first ":" (a date has none); an offset or "Z" follows
  // the fraction's digits.
  const std::size_t colon = received.find(':');
  if (colon == std::string_view::npos || colon < 2) return {};
  const std::size_t begin = colon - 2;
  std::size_t end = begin + 8;
  if (end + 1 < received.size() && (received[end] == '.' || received[end] == ',') && is_digit(received[end + 1])) {
    ++end;
    while (end < received.size() && is_digit(received[end])) ++end;
  }
  return received.substr(begin, std::min(end, received.size()) - begin);
}

LinePrefix read_line_prefix(std::string_view prefix) {
  LinePrefix result;
  for (std::size_t at = 0; at < prefix.size(); ++at) {
    if (!is_digit(prefix[at]) || (at > 0 && is_digit(prefix[at - 1]))) continue;
    // Not the time or fraction of a stamp that did not read ("20230229-09:00:00").
    if (at > 1 && std::string_view("-T:.,").find(prefix[at - 1]) != std::string_view::npos &&
        is_digit(prefix[at - 2])) {
      continue;
    }
    if (std::optional<Stamp> stamp = stamp_at(prefix, at)) {
      result.received = prefix.substr(at, stamp->end - at);
      result.received_ns = stamp->ns;
      result.has_date = stamp->has_date;
      // The time stamp's own letters ("T", "Z") are no words: the text on either side of it is read
      // apart, as if a blank stood in its place.
      result.direction = direction_of(prefix.substr(0, at), prefix.substr(stamp->end));
      return result;
    }
  }
  result.direction = direction_of(prefix);
  return result;
}

}  // namespace tagwright::log_lines
