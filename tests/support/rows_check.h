#pragma once

// Compares the rows of a RowSource with the records parse_messages gives for the same text:
// the differential check of the file index (tests and the fuzz target share it).

#include <string>
#include <vector>

#include "logstore/row_source.h"
#include "parser/fix_message.h"

namespace tagwright::test_support {

// "" when every row agrees with `expected` (count, record, MsgType, order ids, text); otherwise
// what differs first.
std::string first_difference(const logstore::RowSource& rows, const std::vector<parser::FixMessage>& expected);

}  // namespace tagwright::test_support
