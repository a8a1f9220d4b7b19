#pragma once

// What tagwright-decode --check says of a message that fails a check, one line per fault.

#include <string>
#include <vector>

#include "checks/message_checks.h"
#include "parser/fix_message.h"

namespace tagwright::cli {

// The faults of `message`: its BodyLength, its CheckSum, then the required fields it lacks:
//   "CheckSum(10) is 063, should be 062"
//   "no BodyLength(9)"
//   "missing required field OrdType(40)"
// Empty when the message passes.
std::vector<std::string> check_faults(const parser::FixMessage& message, const checks::MessageChecks& checks,
                                      checks::DictionaryList dictionaries);

}  // namespace tagwright::cli
