/*
 * Checks append_csv_cell against a table of texts and the exact cells expected. Text holding
 * commas, quotes or line breaks is quoted, with inner quotes doubled. Text starting with =, +, -,
 * @, tab or carriage return gets a leading apostrophe, unless it reads as a number. The quoting
 * applies after the apostrophe.
 */
#include "format/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tagwright::format {
namespace {

TEST(Csv, WritesCellsAsRfc4180AndNeverAsAFormula) {
  struct Case {
    std::string text;
    std::string cell;
  };
  const Case cases[] = {
      {"", ""},
      {"MSFT", "MSFT"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"crlf\r\nend", "\"crlf\r\nend\""},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
      // Numbers stay numbers.
      {"-5", "-5"},
      {"+0.25", "+0.25"},
      {"412.50", "412.50"},
      {"-.5", "-.5"},
      // What a spreadsheet would run.
      {"=1+2", "'=1+2"},
      {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
      {"+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
      {"-2+3", "'-2+3"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tlead", "'\tlead"},
      {"\rlead", "\"'\rlead\""},
      {"-", "'-"},
      {"a=1", "a=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string out;
    append_csv_cell(out, c.text);
    EXPECT_EQ(out, c.cell);
  }
  std::string row;
  // A row with no cells still ends in CRLF, so these two calls give one row and then an empty
  // line.
  append_csv_row(row, {"09:00:00", "A,B", "=x"});
  append_csv_row(row, {});
  EXPECT_EQ(row, "09:00:00,\"A,B\",'=x\r\n\r\n");
}

}  // namespace
}  // namespace tagwright::format
