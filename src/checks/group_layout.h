#pragma once

// Where each field of a message stands among its repeating groups, as its dictionaries define
// them.
//
// After a count field whose tag has a group definition, an entry begins at each occurrence of
// the group's delimiter: its delimiter tag, or the other delimiter the field right after the
// count names (NoMDEntries 268 begins with MDUpdateAction 279 in an incremental refresh). A
// field belongs to the current entry while its tag is a member of the group; a member that is
// itself a count tag opens a nested group; the first field that is no member ends the group, as
// does the message's end. Member fields before the first delimiter still form an entry, one
// marked as lacking its delimiter.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "checks/message_dictionaries.h"
#include "parser/field_list.h"

namespace tagwright::checks {

// What a count field says and what follows it.
struct GroupCount {
  std::optional<std::uint64_t> stated;  // the count's value; none when it is not a number
  std::size_t found = 0;                // entries that follow it

  bool wrong() const { return !stated || *stated != found; }
  friend bool operator==(const GroupCount&, const GroupCount&) = default;
};

// One field's place.
struct GroupPlace {
  int depth = 0;  // 0 outside any group, 1 in an entry of a group, 2 in an entry nested in it...
  // Set on the first field of an entry: its number, from 1, and how many entries its group has.
  std::size_t entry = 0;
  std::size_t entries = 0;
  bool lacks_delimiter = false;     // the entry begins with another member than its delimiter
  std::optional<GroupCount> count;  // set on the count field of a group

  friend bool operator==(const GroupPlace&, const GroupPlace&) = default;
};

// One place per field, in field order. With no dictionaries every field is at depth 0.
std::vector<GroupPlace> group_layout(const parser::FieldList& fields, DictionaryList dictionaries);

}  // namespace tagwright::checks
