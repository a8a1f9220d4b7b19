#pragma once

// Short logs that stress where a log is cut into messages and how its delimiters and whitespace
// are read: a file that ends inside a message, CRLF lines, every delimiter notation, text before
// the first "8=FIX", a log of only "8=FIX" and whitespace, the empty log, values too long for the
// index's spots, a FIXT session whose Logons set the DefaultApplVerID for the messages after them.
// The references (parse_messages) and every other reader must agree on them.

#include <string>
#include <vector>

namespace tagwright::test_support {

const std::vector<std::string>& awkward_logs();

}  // namespace tagwright::test_support
