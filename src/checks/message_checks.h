#pragma once

// The checks of one message: its BodyLength and CheckSum against its text (framing_check.h)
// and, given dictionaries, its repeating groups (group_layout.h) and the required fields it
// lacks.

#include <span>
#include <vector>

#include "checks/framing_check.h"
#include "checks/group_layout.h"
#include "checks/message_dictionaries.h"
#include "parser/fix_message.h"

namespace tagwright::checks {

struct MessageChecks {
  FramingCheck framing;
  std::vector<GroupPlace> layout;     // one place per field
  std::vector<int> missing_required;  // in the order the message's definition lists them

  // A wrong or absent BodyLength or CheckSum, or a required field missing. Group counts are
  // shown, not failed: venues often send groups their dictionary files leave out.
  bool failed() const { return framing.failed() || !missing_required.empty(); }
};

// The tags the definition of the message's type (from the first dictionary that defines it)
// requires outside any group that the message does not hold outside a group. Empty when no
// dictionary defines the type.
std::vector<int> missing_required_tags(const parser::FixMessage& message, std::span<const GroupPlace> layout,
                                       DictionaryList dictionaries);

MessageChecks check_message(const parser::FixMessage& message, DictionaryList dictionaries);

}  // namespace tagwright::checks
