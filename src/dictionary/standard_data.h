#pragma once

// The standard FIX dictionaries as plain arrays (generated into standard_data.cc by
// scripts/make-standard-dictionaries). Every text sits once in one pool shared by all versions
// and is named by its index; tag lists and coded-value lists are shared the same way. All of it
// is constant data: nothing runs at start-up.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dictionary/fix_version.h"

namespace tagwright::dictionary::standard_data {

// A field; its coded values are VALUES[values_begin, values_begin + values_count).
struct FieldEntry {
  std::uint32_t tag;
  std::uint32_t name;
  std::uint32_t values_begin;
  std::uint32_t values_count;
};

struct ValueEntry {
  std::uint32_t value;
  std::uint32_t description;
};

// A message; its required tags are TAGS[required_begin, required_begin + required_count).
struct MessageEntry {
  std::uint32_t msg_type;
  std::uint32_t name;
  std::uint32_t required_begin;
  std::uint32_t required_count;
};

// A repeating group; its members are TAGS[members_begin, members_begin + members_count) and
// the fields its entries begin with in some messages instead of `delimiter`
// TAGS[others_begin, others_begin + others_count).
struct GroupEntry {
  std::uint32_t count_tag;
  std::uint32_t delimiter;
  std::uint32_t members_begin;
  std::uint32_t members_count;
  std::uint32_t others_begin;
  std::uint32_t others_count;
};

struct VersionTables {
  const FieldEntry* fields;
  std::size_t field_count;
  const MessageEntry* messages;
  std::size_t message_count;
  const GroupEntry* groups;
  std::size_t group_count;
};

struct Tables {
  VersionTables versions[FIX_VERSION_COUNT];  // indexed by FixVersion
  const ValueEntry* values;
  const std::uint32_t* tags;
  const std::uint32_t* text_starts;  // text i is texts[text_starts[i], text_starts[i + 1])
  const char* texts;
  std::size_t text_count;

  std::string_view text(std::uint32_t id) const {
    return {texts + text_starts[id], text_starts[id + 1] - text_starts[id]};
  }
};

extern const Tables TABLES;

}  // namespace tagwright::dictionary::standard_data
