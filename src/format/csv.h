#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tagwright::format {

// One CSV cell as RFC 4180 writes it: quoted when it holds a comma, a quote or a line break (its
// quotes doubled), else as it is. A cell that a spreadsheet would run as a formula (one starting
// with "=", "+", "-", "@", a tab or a carriage return that is not a plain number such as "-5" or
// "+0.25") gets a leading "'" first, so that opening the file never runs what a log wrote.
void append_csv_cell(std::string& out, std::string_view text);

// The cells joined by commas, ended by CRLF.
void append_csv_row(std::string& out, const std::vector<std::string_view>& cells);

}  // namespace tagwright::format
