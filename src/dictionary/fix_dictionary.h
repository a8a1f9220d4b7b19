#pragma once

// One FIX data dictionary held in memory: field names, the descriptions of coded
// values, the messages with the fields they require, and the repeating groups.
// A standard dictionary of one FIX version and a venue's own file both become one
// of these; lookups never fail, they answer "not defined" (empty, nullptr).
//
// Texts live as long as the dictionary; views it returns stay valid while it lives.

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "memory/huge_page_pool.h"

namespace tagwright::dictionary {

// A repeating group, named by its count field (NumInGroup, such as NoPartyIDs 453).
// Each entry begins with `delimiter_tag`; `member_tags` lists every tag an entry may
// hold, the delimiter first, nested count tags included, in definition order. Where
// one count tag is defined in several places (messages, components), the members are
// the union of all.
struct GroupDefinition {
  int count_tag = 0;
  int delimiter_tag = 0;
  std::vector<int> member_tags;
};

// A message type ("D") with its name ("NewOrderSingle") and the tags a message of
// this type must hold outside any group: its own required fields and those of the
// required components it includes, with the header's and trailer's required fields
// first and last.
struct MessageDefinition {
  std::string msg_type;
  std::string name;
  std::vector<int> required_tags;
};

class FixDictionary {
 public:
  // Tables on the heap, as any container's.
  FixDictionary() = default;
  // Tables in a pool of huge pages for a dictionary read from a file of `file_bytes`: a
  // large one holds tens of thousands of small entries, each a fresh page on the heap.
  explicit FixDictionary(std::size_t file_bytes);
  // The tables move with the pool they draw from: a dictionary moved from is only to be
  // destroyed or assigned to.
  FixDictionary(FixDictionary&&) noexcept = default;
  FixDictionary& operator=(FixDictionary&& other) noexcept;

  // Adding. A second definition of the same tag, value, message or group replaces the
  // first, except that group members are merged (see GroupDefinition), and a second
  // delimiter of the same count tag is kept as one of its other delimiters.
  void add_field(int tag, std::string_view name);
  void add_value(int tag, std::string_view value, std::string_view description);
  void add_message(MessageDefinition message);
  void add_group(GroupDefinition group);

  // Looking up. Empty or nullptr when the dictionary does not define it.
  std::string_view field_name(int tag) const;
  std::string_view value_description(int tag, std::string_view value) const;
  const MessageDefinition* message(std::string_view msg_type) const;
  const GroupDefinition* group(int count_tag) const;
  // The fields other than its delimiter that a group's entries begin with in some messages
  // (NoMDEntries 268: MDEntryType 269 in a snapshot, MDUpdateAction 279 in an incremental
  // refresh), so that the first field after the count tells which one a message uses.
  const std::vector<int>& other_delimiters(int count_tag) const;

  // Enumerating, in no particular order: every tag with a field definition, every coded
  // value of a tag with its description, every message.
  std::vector<int> defined_tags() const;
  std::vector<std::pair<std::string_view, std::string_view>> values(int tag) const;
  std::vector<const MessageDefinition*> messages() const;

  std::size_t field_count() const { return fields_.size(); }
  std::size_t message_count() const { return messages_.size(); }

  // Where the dictionary came from, for notices: a file's path, or "FIX.4.4".
  std::string source;

 private:
  // Its values' table draws from the same memory as the table of fields that holds it.
  struct Field {
    using allocator_type = std::pmr::polymorphic_allocator<>;
    explicit Field(const allocator_type& allocator) : values(allocator) {}

    std::string_view name;
    std::pmr::unordered_map<std::string_view, std::string_view> values;
  };
  std::string_view keep(std::string_view text);

  std::unique_ptr<memory::HugePagePool> pool_;  // first: the tables drawing from it end before it

  // Every text this dictionary owns, copied one after another into blocks: a venue's file
  // holds tens of thousands of short names and descriptions, and an allocation each cost
  // more than the texts themselves.
  std::vector<std::unique_ptr<char[]>> text_blocks_;
  std::size_t last_block_used_ = 0;
  std::pmr::unordered_map<int, Field> fields_{pool_.get() ? pool_.get() : std::pmr::get_default_resource()};
  std::unordered_map<std::string, MessageDefinition> messages_;
  std::unordered_map<int, GroupDefinition> groups_;
  std::unordered_map<int, std::vector<int>> other_delimiters_;
};

}  // namespace tagwright::dictionary
