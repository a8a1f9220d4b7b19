/*
 * Writes a message as one JSON object per line, one member per column in STORE_COLUMNS order. The
 * first value of each tag that a column takes is gathered once, and SendingTime is parsed once.
 * RowWriter then writes each column by its source. As in json_line, `drain` is called whenever
 * `out` reaches drain_size: after each column, and inside long text values.
 */
#include "format/store_row.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "format/json_line.h"
#include "format/store_columns.h"
#include "session/sending_time.h"

namespace tagwright::format {
namespace {

constexpr std::int64_t NS_PER_MS = 1'000'000;

// A tag or a value as a number; none when it is not one.
std::optional<std::uint64_t> number(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Empty text, trailing bytes, a sign or overflow all give none. For example, "34x" and "-1" both
  // fail.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Rounds toward minus infinity rather than toward zero. For -1 ns, -1/1e6 is 0 and the remainder
// is -1, so the result is -1 ms. For 1,500,000 ns the result is 1 ms.
std::int64_t floor_ms(std::int64_t ns) { return ns / NS_PER_MS - (ns % NS_PER_MS < 0 ? 1 : 0); }

// The number of every tag a column takes, by its place in STORE_COLUMNS (0 for the others).
constexpr auto COLUMN_TAGS = [] {
  std::array<std::uint64_t, STORE_COLUMNS.size()> tags{};
  for (std::size_t i = 0; i < STORE_COLUMNS.size(); ++i) {
    // "34" gives 3*10+4=34. A column with no tag stays 0.
    for (char c : STORE_COLUMNS[i].tag) tags[i] = tags[i] * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return tags;
}();

// The first value of each tag a column takes, by the column's place.
std::array<std::string_view, STORE_COLUMNS.size()> first_values(const parser::FixMessage& message) {
  std::array<std::string_view, STORE_COLUMNS.size()> found{};
  // `filled` is kept apart from `found` because a first value may be empty and must still block
  // any later value.
  std::array<bool, STORE_COLUMNS.size()> filled{};
  for (const parser::FixField& field : message.fields) {
    const std::optional<std::uint64_t> tag = number(field.tag);
    if (!tag) continue;
    for (std::size_t i = 0; i < COLUMN_TAGS.size(); ++i) {
      if (COLUMN_TAGS[i] == *tag && !filled[i]) {
        found[i] = field.value;
        filled[i] = true;
      }
    }
  }
  return found;
}

std::string_view value_of(const std::array<std::string_view, STORE_COLUMNS.size()>& values, std::string_view tag) {
  for (std::size_t i = 0; i < STORE_COLUMNS.size(); ++i) {
    // Returns the value of the first column taking that tag, or "" when no column takes it.
    if (STORE_COLUMNS[i].tag == tag) return values[i];
  }
  return {};
}

void append_number(std::string& out, std::int64_t value) {
  // 24 chars hold any int64, since INT64_MIN is 20 characters.
  std::array<char, 24> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  out.append(digits.data(), end);
}

class RowWriter {
 public:
  RowWriter(std::string& out, std::size_t drain_size, const std::function<void(std::string&)>& drain)
      : out_(out), drain_size_(drain_size), drain_(drain) {}

  void text(std::string_view value) { append_json_string(out_, value, drain_size_, drain_); }
  void integer(std::int64_t value) { append_number(out_, value); }

  void tags(const parser::FixMessage& message) {
    out_.push_back('[');
    bool first = true;
    for (const parser::FixField& field : message.fields) {
      if (!first) out_.push_back(',');
      first = false;
      const std::optional<std::uint64_t> tag = number(field.tag);
      // Tags that are not numbers or exceed UINT32_MAX become 0, so every entry fits
      // Array(UInt32).
      append_number(out_, tag && *tag <= UINT32_MAX ? static_cast<std::int64_t>(*tag) : 0);
    }
    out_.push_back(']');
  }

  void values(const parser::FixMessage& message) {
    out_.push_back('[');
    bool first = true;
    for (const parser::FixField& field : message.fields) {
      if (!first) out_.push_back(',');
      first = false;
      text(field.value);
    }
    out_.push_back(']');
  }

  // TAG=VALUE and SOH for every field, as one JSON string, a field at a time.
  void raw(const parser::FixMessage& message) {
    out_.push_back('"');
    for (const parser::FixField& field : message.fields) {
      // Only the content is written, without quotes, so all fields form a single JSON string
      // literal.
      append_json_string_content(out_, field.tag, drain_size_, drain_);
      out_.push_back('=');
      append_json_string_content(out_, field.value, drain_size_, drain_);
      // SOH is a control byte and is written as its JSON escape.
      out_.append("\\u0001");
    }
    out_.push_back('"');
  }

 private:
  std::string& out_;
  std::size_t drain_size_;
  const std::function<void(std::string&)>& drain_;
};

}  // namespace

void append_store_row(std::string& out, const parser::FixMessage& message, const StoreRowPlace& place) {
  // As in append_json_line, SIZE_MAX means the empty drain is never called.
  append_store_row(out, message, place, SIZE_MAX, {});
}

void append_store_row(std::string& out, const parser::FixMessage& message, const StoreRowPlace& place,
                      std::size_t drain_size, const std::function<void(std::string&)>& drain) {
  const std::array<std::string_view, STORE_COLUMNS.size()> values = first_values(message);
  const std::optional<std::int64_t> sent_ns = session::sending_time_ns(value_of(values, "52"));
  RowWriter writer(out, drain_size, drain);
  // The first column opens the object and every later column is preceded by a comma.
  char between = '{';
  for (std::size_t i = 0; i < STORE_COLUMNS.size(); ++i) {
    const StoreColumn& column = STORE_COLUMNS[i];
    out.push_back(between);
    between = ',';
    out.push_back('"');
    out.append(column.name);
    out.append("\":");
    switch (column.source) {
      case StoreSource::row: writer.integer(static_cast<std::int64_t>(place.row)); break;
      case StoreSource::file: writer.text(place.file); break;
      case StoreSource::session: {
        const std::string_view sender = value_of(values, "49");
        const std::string_view target = value_of(values, "56");
        std::string key(value_of(values, "8"));
        // Sender and target are ordered by byte comparison, so both directions of one session
        // share a key. For example, A→B and B→A both give "FIX.4.4 A B".
        key.append(" ").append(std::min(sender, target)).append(" ").append(std::max(sender, target));
        writer.text(key);
        break;
      }
      case StoreSource::tag: writer.text(values[i]); break;
      case StoreSource::seq_num:
        // Masking with INT64_MAX clears the top bit, so the value fits integer()'s int64. A
        // sequence number above INT64_MAX loses that bit.
        writer.integer(static_cast<std::int64_t>(number(values[i]).value_or(0) & INT64_MAX));
        break;
      case StoreSource::msg_type_label: writer.text(message.label); break;
      // A SendingTime that cannot be read gives 0 in both time columns.
      case StoreSource::time_ms: writer.integer(sent_ns ? floor_ms(*sent_ns) : 0); break;
      case StoreSource::time_ns: writer.integer(sent_ns.value_or(0)); break;
      case StoreSource::received: writer.text(place.received); break;
      case StoreSource::received_ms: writer.integer(place.received_ns ? floor_ms(*place.received_ns) : 0); break;
      case StoreSource::direction: writer.text(place.direction); break;
      case StoreSource::tags: writer.tags(message); break;
      case StoreSource::values: writer.values(message); break;
      case StoreSource::raw: writer.raw(message); break;
    }
    // Checked after every column, so the large tags, values and raw columns are written out as
    // soon as they are done.
    if (out.size() >= drain_size) drain(out);
  }
  out.append("}\n");
}

}  // namespace tagwright::format
