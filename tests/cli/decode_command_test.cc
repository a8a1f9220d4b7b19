// Runs the built tagwright-decode and checks its exact output, errors and exit status.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixt_session.h"
#include "decode_runner.h"
#include "session_log.h"

extern char** environ;

namespace {

using tagwright::testing_cli::decode;
using tagwright::testing_cli::read_file;
using tagwright::testing_cli::Result;
using tagwright::testing_cli::temp_path;
using tagwright::testing_cli::write_file;

// A FIX 4.1 Logon delimited by SOH that ends in a delimiter with no CheckSum field; SetUp writes
// it with a trailing newline.
const std::string LOGON = "8=FIX.4.1\x01" "9=61\x01" "35=A\x01" "49=EXEC\x01" "52=20121105-23:24:06\x01" "98=0\x01";
// The same kind of message delimited by "|", ending with tag 9999, which no dictionary names.
const std::string ORDER = "8=FIX.4.1|35=D|11=ORD1|54=1|55=MSFT|9999=x|";

// The decoded text is a label line named after the MsgType, then one indented "Name(tag) >> value"
// line per field, with a bracketed description when the value has one. It has no trailing newline,
// so the cases can join messages with "\n\n".
const std::string LOGON_TEXT =
    "Logon:\n"
    "  BeginString(8) >> FIX.4.1\n"
    "  BodyLength(9) >> 61\n"
    "  MsgType(35) >> A [Logon]\n"
    "  SenderCompID(49) >> EXEC\n"
    "  SendingTime(52) >> 20121105-23:24:06\n"
    "  EncryptMethod(98) >> 0 [NONE OTHER]";
// Tag 9999 has no name, so its line shows the bare tag without parentheses.
const std::string ORDER_TEXT =
    "NewOrderSingle:\n"
    "  BeginString(8) >> FIX.4.1\n"
    "  MsgType(35) >> D [NewOrderSingle]\n"
    "  ClOrdID(11) >> ORD1\n"
    "  Side(54) >> 1 [BUY]\n"
    "  Symbol(55) >> MSFT\n"
    "  9999 >> x";

// Writes four input files before each test and removes them after it. first_half_ and second_half_
// split ORDER inside the ClOrdID value, so a test can show that several files are read as one
// continuous log.
class DecodeCommand : public testing::Test {
 protected:
  void SetUp() override {
    write_file(logon_, LOGON + "\n");
    write_file(order_, ORDER);
    write_file(first_half_, "8=FIX.4.1|35=D|11=OR");
    write_file(second_half_, "D1|54=1|55=MSFT|9999=x|");
  }
  // The paths are member initialisers, so they are set before SetUp writes to them.
  const std::string logon_ = temp_path("logon.log");
  const std::string order_ = temp_path("order.log");
  const std::string first_half_ = temp_path("first_half.log");
  const std::string second_half_ = temp_path("second_half.log");

  void TearDown() override {
    // Removing a file that is not there only returns an error, which is ignored, so every name is
    // tried whether or not the test created it.
    for (const auto& name : {"stdin", "stdout", "stderr", "logon.log", "order.log", "first_half.log", "second_half.log"}) {
      std::remove(temp_path(name).c_str());
    }
  }
};

// Messages are separated by one empty line, and the output ends with a single newline. The split
// order across two files still prints as one message, and whitespace-only input prints nothing.
TEST_F(DecodeCommand, PrintsRawTextOfEveryMessageSeparatedByAnEmptyLine) {
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string input;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"standard input", {}, LOGON + "\n" + ORDER, LOGON_TEXT + "\n\n" + ORDER_TEXT + "\n"},
      {"files in order", {order_, logon_}, "", ORDER_TEXT + "\n\n" + LOGON_TEXT + "\n"},
      {"a dash reads standard input in its place", {logon_, "-", logon_}, ORDER,
       LOGON_TEXT + "\n\n" + ORDER_TEXT + "\n\n" + LOGON_TEXT + "\n"},
      {"files form one log", {first_half_, second_half_}, "", ORDER_TEXT + "\n"},
      {"after --, a dash-led name is a file", {"--", order_}, "", ORDER_TEXT + "\n"},
      {"nothing to decode", {}, " \n", ""},
      {"one message", {order_}, "", ORDER_TEXT + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Result holds what the command wrote to standard output and standard error, and its exit
    // status.
    Result r = decode(c.args, c.input);
    EXPECT_EQ(r.out, c.expected);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

// With --json each message is one line. A "fields" array comes first, in input order, each field
// with tag, value, tag_name and value_description. Then come the summary members time, sender,
// target, msg_type, label, client_order_id, side, order_qty, symbol and text, each present even
// when empty.
TEST_F(DecodeCommand, PrintsJsonLinesWithMembersInDeclarationOrder) {
  // The second message's Text holds a lone 0xE9 byte, which is not well-formed UTF-8, plus a
  // double quote and a backslash.
  Result r = decode({"--json", order_, "-"}, "8=FIX.4.2|35=8|52=20240102-10:11:12|49=S|56=T|150=2|38=5|58=caf\xE9 \"q\"\\|");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // The stray byte comes out as U+FFFD (EF BF BD), so every line stays valid JSON, and the quote
  // and backslash are escaped. time keeps only the clock part of SendingTime, and an ExecType of 2
  // makes the label "ER FILL".
  EXPECT_EQ(r.out,
            R"j({"fields":[)j"
            R"j({"tag":"8","value":"FIX.4.1","tag_name":"BeginString","value_description":""},)j"
            R"j({"tag":"35","value":"D","tag_name":"MsgType","value_description":"NewOrderSingle"},)j"
            R"j({"tag":"11","value":"ORD1","tag_name":"ClOrdID","value_description":""},)j"
            R"j({"tag":"54","value":"1","tag_name":"Side","value_description":"BUY"},)j"
            R"j({"tag":"55","value":"MSFT","tag_name":"Symbol","value_description":""},)j"
            R"j({"tag":"9999","value":"x","tag_name":"Unknown","value_description":""}],)j"
            R"j("time":"","sender":"","target":"","msg_type":"D","label":"NewOrderSingle","client_order_id":"ORD1",)j"
            R"j("side":"BUY","order_qty":"","symbol":"MSFT","text":""})j"
            "\n"
            R"j({"fields":[)j"
            R"j({"tag":"8","value":"FIX.4.2","tag_name":"BeginString","value_description":""},)j"
            R"j({"tag":"35","value":"8","tag_name":"MsgType","value_description":"ExecutionReport"},)j"
            R"j({"tag":"52","value":"20240102-10:11:12","tag_name":"SendingTime","value_description":""},)j"
            R"j({"tag":"49","value":"S","tag_name":"SenderCompID","value_description":""},)j"
            R"j({"tag":"56","value":"T","tag_name":"TargetCompID","value_description":""},)j"
            R"j({"tag":"150","value":"2","tag_name":"ExecType","value_description":"Fill (deprecated)"},)j"
            R"j({"tag":"38","value":"5","tag_name":"OrderQty","value_description":""},)j"
            "{\"tag\":\"58\",\"value\":\"caf\xEF\xBF\xBD \\\"q\\\"\\\\\",\"tag_name\":\"Text\",\"value_description\":\"\"}],"
            R"j("time":"10:11:12","sender":"S","target":"T","msg_type":"8","label":"ER FILL","client_order_id":"",)j"
            "\"side\":\"\",\"order_qty\":\"5\",\"symbol\":\"\",\"text\":\"caf\xEF\xBF\xBD \\\"q\\\"\\\\\"}\n");
}

// Plain text output leaves a high byte such as 0xE9 as it is, but writes NUL, ESC and BEL as \x
// escapes, so no control byte reaches the terminal.
TEST_F(DecodeCommand, RawTextPassesBytesThroughButWritesControlCharactersOut) {
  // The explicit length keeps the embedded NUL and everything after it in the string, up to but
  // not including the final "|".
  Result r = decode({}, std::string("8=FIX.4.2|58=caf\xE9\0!\x1b]0;t\x07|", 25));
  EXPECT_EQ(r.status, 0);
  // With no MsgType the label is empty, so the first line is just ":".
  EXPECT_EQ(r.out, ":\n  BeginString(8) >> FIX.4.2\n  Text(58) >> caf\xE9\\x00!\\x1b]0;t\\x07\n");
}

// How many characters in `out` a terminal would act on as control: C0 but tab and line feed, DEL,
// C1 written as UTF-8, and bytes 0x80-0x9F that are not part of well-formed UTF-8.
std::size_t terminal_controls(std::string_view out) {
  // Bytes are read as unsigned, so comparisons with 0x80 and above hold whatever the signedness of
  // char.
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(out[i]); };
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < out.size()) {
    const unsigned char c = byte(i);
    // ASCII counts when it is C0 other than tab and line feed, or DEL; carriage return counts too,
    // so a stray \r in the output fails the check.
    if (c < 0x80) {
      count += (c < 0x20 && c != '\t' && c != '\n') || c == 0x7F;
      ++i;
      continue;
    }
    // The lead byte fixes the sequence length: C2-DF gives 2, E0-EF gives 3 and F0-F4 gives 4. C0,
    // C1, F5-FF and continuation bytes give 0, which marks them as not a valid start.
    const std::size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    // A sequence cut off by the end of out is not well-formed.
    bool well_formed = length != 0 && i + length <= out.size();
    // Every byte after the lead must have the form 10xxxxxx.
    for (std::size_t k = 1; well_formed && k < length; ++k) well_formed = (byte(i + k) & 0xC0) == 0x80;
    if (well_formed) {
      // These bounds on the second byte reject overlong three- and four-byte forms (E0 below A0,
      // F0 below 90), surrogates (ED above 9F), and code points past U+10FFFF (F4 above 8F).
      const unsigned char second = byte(i + 1);
      well_formed = !(c == 0xE0 && second < 0xA0) && !(c == 0xED && second > 0x9F) && !(c == 0xF0 && second < 0x90) &&
                    !(c == 0xF4 && second > 0x8F);
    }
    if (well_formed) {
      // Only C2 80 through C2 9F encode the C1 controls U+0080 to U+009F. For example, C2 9B
      // counts and C2 A0 does not.
      count += c == 0xC2 && byte(i + 1) <= 0x9F;
      i += length;
    } else {
      // A byte outside well-formed UTF-8 counts only if it is in 0x80-0x9F, where a terminal may
      // read it as C1. The scan then moves on one byte so the following bytes are judged afresh.
      count += c <= 0x9F;
      ++i;
    }
  }
  return count;
}

TEST_F(DecodeCommand, TextOutputOfRandomBytesHoldsNoControlCharacter) {
  // 10 MB of random bytes, a BeginString now and then so that it makes many messages, and
  // the sequences a terminal acts on most: ESC, CSI as UTF-8, a lone CSI byte, BEL.
  std::mt19937 random(20);
  std::string input;
  input.reserve(10 << 20);
  while (input.size() < (10u << 20)) {
    const std::uint32_t roll = random();
    // Each of the four insertions has a 1 in 4096 chance per roll; otherwise the roll's top byte
    // is appended, so any byte value can occur.
    switch (roll % 4096) {
      case 0: input += "8=FIX.4.4|35=8|58="; break;
      case 1: input += "\x1b]52;c;b3duZWQ=\x07"; break;
      case 2: input += "\xc2\x9b" "2J"; break;
      case 3: input += "\x9b" "31m"; break;
      default: input.push_back(static_cast<char>(roll >> 24));
    }
  }
  Result r = decode({}, input);
  EXPECT_EQ(r.status, 0);
  // Every message adds a label line and each field an indented name, so the output is expected to
  // be longer than the input.
  EXPECT_GT(r.out.size(), input.size());
  EXPECT_EQ(terminal_controls(r.out), 0u);
  // Line feeds only where the layout puts them: every line is a label line, a field line, or the
  // empty line between messages.
  std::size_t lines = 0, stray_lines = 0;
  std::istringstream text(r.out);
  for (std::string line; std::getline(text, line); ++lines) {
    // A non-empty line that neither starts with two spaces nor ends with ":" means a line feed
    // from the input got through unescaped.
    if (!line.empty() && !line.starts_with("  ") && !line.ends_with(":")) ++stray_lines;
  }
  // A large line count shows that the layout check covered many messages and fields.
  EXPECT_GT(lines, 10000u);
  EXPECT_EQ(stray_lines, 0u);
}

// The oracle above finds what it should.
TEST_F(DecodeCommand, TheControlCountFindsEveryKind) {
  // Tab, line feed, and well-formed two-, three- and four-byte UTF-8 count nothing.
  EXPECT_EQ(terminal_controls("a\tb\n\xe2\x80\x94\xc2\xa0\xf0\x9f\x98\x80"), 0u);
  // ESC, BEL, DEL and NUL count one each; the explicit length keeps the NUL.
  EXPECT_EQ(terminal_controls(std::string("\x1b\x07\x7f\0", 4)), 4u);
  // Five in all: C2 9B; the lone 9B; the 80 left stray when E2 80 is cut short by "x"; and both 80
  // bytes of the overlong E0 80 80.
  EXPECT_EQ(terminal_controls("\xc2\x9b \x9b \xe2\x80x \xe0\x80\x80"), 5u);
  // Here 9B is a continuation byte inside a well-formed sequence, so it is not counted.
  EXPECT_EQ(terminal_controls("\xe2\x80\x9b"), 0u);  // U+201B
}

// Every argument is tried, and each unreadable one gets its own error line with the system's
// reason, in argument order. After any such error nothing is printed, even for good files, and the
// status is 2.
TEST_F(DecodeCommand, AnUnreadableFileIsNamedWithItsReasonAndNothingIsPrinted) {
  const std::string missing = temp_path("no_such_file.log");
  // The temporary directory exists but cannot be read as a log.
  const std::string directory = testing::TempDir();
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string expected_err;
  };
  const std::vector<Case> cases = {
      {"missing", {missing}, "tagwright-decode: " + missing + ": No such file or directory\n"},
      {"missing after a good file", {logon_, missing}, "tagwright-decode: " + missing + ": No such file or directory\n"},
      {"missing before a good file", {missing, logon_}, "tagwright-decode: " + missing + ": No such file or directory\n"},
      {"a directory", {directory}, "tagwright-decode: " + directory + ": Is a directory\n"},
      {"two bad files", {missing, logon_, directory},
       "tagwright-decode: " + missing + ": No such file or directory\n" + "tagwright-decode: " + directory +
           ": Is a directory\n"},
      {"--json changes nothing", {"--json", logon_, missing},
       "tagwright-decode: " + missing + ": No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Result r = decode(c.args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.expected_err);
    EXPECT_EQ(r.status, 2);
  }
}

// Filter queries combine tag=value terms, case-insensitive words and order:ID, and a message must
// match every term. An empty query keeps every message, and options may come before or after the
// file names.
TEST_F(DecodeCommand, FilterPrintsOnlyTheMatchingMessagesInTheSameForms) {
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string expected;
  };
  // The log is Logon, order, Logon, so each case shows which of the three survive.
  const std::string both = LOGON + "\n" + ORDER + "\n" + LOGON;
  const std::vector<Case> cases = {
      {"a field", {"--filter", "35=D"}, ORDER_TEXT + "\n"},
      {"a field, written with =", {"--filter=35=A"}, LOGON_TEXT + "\n\n" + LOGON_TEXT + "\n"},
      {"a word in any case, and a field", {"--filter", "msft 54=1"}, ORDER_TEXT + "\n"},
      {"an order's life", {"--filter", "order:ORD1"}, ORDER_TEXT + "\n"},
      {"nothing found", {"--filter", "55=IBM"}, ""},
      {"an empty query keeps all", {"--filter", ""}, LOGON_TEXT + "\n\n" + ORDER_TEXT + "\n\n" + LOGON_TEXT + "\n"},
      {"with --json, after the file", {"-", "--json", "--filter", "\"9999=x\""},
       "{\"fields\":[{\"tag\":\"8\",\"value\":\"FIX.4.1\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Result r = decode(c.args, both);
    // The JSON case is checked by its start, its single line and its msg_type rather than whole;
    // the quoted term still matches the order.
    if (c.expected.starts_with("{")) {
      EXPECT_EQ(r.out.rfind(c.expected, 0), 0u) << r.out;
      EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
      EXPECT_NE(r.out.find("\"msg_type\":\"D\""), std::string::npos);
    } else {
      EXPECT_EQ(r.out, c.expected);
    }
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

// A non-empty log with no FIX message still has its text printed, and a note on standard error
// names every source read, while the status stays 0. Empty or whitespace-only input, or input that
// holds a real message, gets no note.
TEST_F(DecodeCommand, SaysSoWhenTheLogHoldsNoFixMessageAndStillPrintsItsText) {
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string input;
    std::string expected_out;
    std::string expected_err;
  };
  // The note for input read only from standard input.
  const std::string none_in_stdin = "tagwright-decode: no FIX message in standard input\n";
  const std::vector<Case> cases = {
      {"plain words", {}, "hello world\n", ":\n  BeginString(8) >> FIXhello world\n", none_in_stdin},
      {"binary", {}, std::string("\x7f" "ELF\x02\x01\0=", 8), ":\n  BeginString(8) >> FIX\\x7fELF\\x02\n  \\x00 >> \n", none_in_stdin},
      {"a dump with names", {}, "BeginString = FIX.4.4\nMsgType = D\n", ":\n  BeginString(8) >> FIXBeginString = FIX.4.4\\x0aMsgType = D\n", none_in_stdin},
      {"a longer tag ending in 8=FIX is no start", {}, "x|58=FIXED", ":\n  BeginString(8) >> FIXx\n  Text(58) >> FIXED\n",
       none_in_stdin},
      {"nothing at all", {}, "", "", ""},
      {"only blanks", {}, " \n\t\n", "", ""},
      {"named files", {logon_, "-"}, "", "", ""},
      {"a message", {}, "x 8=FIX.4.2|35=0|", "", ""},
  };
  write_file(temp_path("dump.txt"), "hello world");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result r = decode(c.args, c.input);
    EXPECT_EQ(r.status, 0);
    // Cases with an empty expected_out skip the output check; they are the ones that print nothing
    // or that print a real message.
    if (!c.expected_out.empty()) {
      EXPECT_EQ(r.out, c.expected_out);
    }
    EXPECT_EQ(r.err, c.expected_err);
  }
  // Sources are read as one log, so the dump file and standard input print as one message, and the
  // note lists both names separated by a comma.
  Result files = decode({temp_path("dump.txt"), "-"}, "again");
  EXPECT_EQ(files.out, ":\n  BeginString(8) >> FIXhello worldagain\n");
  EXPECT_EQ(files.err, "tagwright-decode: no FIX message in " + temp_path("dump.txt") + ", standard input\n");
  std::remove(temp_path("dump.txt").c_str());
}

// Two messages written right after one another, the second's "8=FIX" straight after the first's
// CheckSum and its delimiter, in each notation the parser reads as one: two messages. A
// BeginString-like value after a delimiter and a longer tag ("58=FIX") stays one field.
TEST_F(DecodeCommand, MessagesJoinedByEveryDelimiterNotationArePrintedApart) {
  const std::string two_messages =
      "Heartbeat:\n"
      "  BeginString(8) >> FIX.4.2\n"
      "  MsgType(35) >> 0 [Heartbeat]\n"
      "  CheckSum(10) >> 000\n"
      "\n"
      "TestRequest:\n"
      "  BeginString(8) >> FIX.4.2\n"
      "  MsgType(35) >> 1 [TestRequest]\n"
      "  TestReqID(112) >> T\n"
      "  CheckSum(10) >> 000\n";
  const std::string one_message =
      "Heartbeat:\n"
      "  BeginString(8) >> FIX.4.2\n"
      "  MsgType(35) >> 0 [Heartbeat]\n"
      "  Text(58) >> FIX.4.2\n"
      "  CheckSum(10) >> 000\n";
  struct Case {
    std::string notation;
    std::string joined;   // the delimiter between the CheckSum and the next "8=FIX"
    std::string within;   // the delimiter between the other fields
  };
  const std::vector<Case> cases = {
      {"SOH", "\x01", "\x01"},
      {"bar", "|", "|"},
      {"escape written out", "\\x01", "\\x01"},
      {"caret", "^A", "^A"},
      {"none: the next BeginString follows the CheckSum's digits", "", "|"},
      {"escape after SOH-delimited fields", "\\x01", "\x01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notation);
    const std::string& d = c.within;
    // A Heartbeat and then a TestRequest, with c.joined between the first CheckSum and the second
    // BeginString.
    const std::string joined = "8=FIX.4.2" + d + "35=0" + d + "10=000" + c.joined + "8=FIX.4.2" + d + "35=1" + d +
                               "112=T" + d + "10=000" + d;
    Result apart = decode({}, joined);
    EXPECT_EQ(apart.out, two_messages);
    EXPECT_EQ(apart.status, 0);
    // The one-message check needs a delimiter after the Text value, so the notation without one
    // skips it.
    if (c.joined.empty()) continue;
    // The "8=FIX" inside "58=FIX.4.2" follows a delimiter but belongs to tag 58, so no message may
    // start there.
    const std::string kept = "8=FIX.4.2" + d + "35=0" + d + "58=FIX.4.2" + c.joined + "10=000" + d;
    EXPECT_EQ(decode({}, kept).out, one_message);
  }
}

// The replace that ties B to A and the cancel that ties C to B come last: the messages before
// them are C's life too, learnt one step a reading of the log.
TEST_F(DecodeCommand, OrderFilterFindsALifeTiedTogetherFurtherDownTheLog) {
  // A and Z are new orders, and A's report gives OrderID O1. B replaces A and C cancels B, so
  // order:C and order:O1 both reach A, B and C, while Z stays outside.
  const std::string log =
      "8=FIX.4.2|35=D|11=A|55=X|\n"
      "8=FIX.4.2|35=D|11=Z|\n"
      "8=FIX.4.2|35=8|11=A|37=O1|\n"
      "8=FIX.4.2|35=G|11=B|41=A|\n"
      "8=FIX.4.2|35=F|11=C|41=B|\n";
  const std::string new_order =
      "NewOrderSingle:\n  BeginString(8) >> FIX.4.2\n  MsgType(35) >> D [NewOrderSingle]\n  ClOrdID(11) >> A\n"
      "  Symbol(55) >> X\n";
  const std::string report =
      "ExecutionReport:\n  BeginString(8) >> FIX.4.2\n  MsgType(35) >> 8 [ExecutionReport]\n  ClOrdID(11) >> A\n"
      "  OrderID(37) >> O1\n";
  const std::string replace =
      "OrderCancelReplaceRequest:\n  BeginString(8) >> FIX.4.2\n  MsgType(35) >> G [OrderCancelReplaceRequest]\n"
      "  ClOrdID(11) >> B\n  OrigClOrdID(41) >> A\n";
  const std::string cancel =
      "OrderCancelRequest:\n  BeginString(8) >> FIX.4.2\n  MsgType(35) >> F [OrderCancelRequest]\n"
      "  ClOrdID(11) >> C\n  OrigClOrdID(41) >> B\n";
  // The life is every message of A, B and C in log order, with Z's order left out.
  const std::string life = new_order + "\n" + report + "\n" + replace + "\n" + cancel;
  write_file(temp_path("orders.log"), log);
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string expected;
  };
  // The file and standard input hold the same log, read as one, so that case prints the life
  // twice. The "two orders" case finds nothing because a message must match both terms.
  const std::vector<Case> cases = {
      {"from standard input", {"--filter", "order:C"}, life},
      {"from a file", {"--filter", "order:O1", temp_path("orders.log")}, life},
      {"from a file and standard input", {"--filter", "order:C", temp_path("orders.log"), "-"}, life + "\n" + life},
      {"with another term", {"--filter", "35=D order:C"}, new_order},
      {"two orders", {"--filter", "order:C order:Z"}, ""},
      {"an unknown order", {"--filter", "order:Q"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result r = decode(c.args, log);
    EXPECT_EQ(r.out, c.expected);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
  std::remove(temp_path("orders.log").c_str());
}

// A Logon sent with SOH whose BodyLength (65) and CheckSum (062) are right, the same with a
// CheckSum off by one, and one with a BodyLength too short (its CheckSum matches its bytes).
const std::string GOOD_LOGON =
    "8=FIX.4.2\x01" "9=65\x01" "35=A\x01" "49=SERVER\x01" "56=CLIENT\x01" "34=177\x01" "52=20090107-18:15:16\x01"
    "98=0\x01" "108=30\x01" "10=062\x01";
const std::string BAD_SUM_LOGON =
    "8=FIX.4.2|9=65|35=A|49=SERVER|56=CLIENT|34=177|52=20090107-18:15:16|98=0|108=30|10=063|";
const std::string SHORT_LOGON =
    "8=FIX.4.2|9=64|35=A|49=SERVER|56=CLIENT|34=177|52=20090107-18:15:16|98=0|108=30|10=061|";
// The field lines that all three Logons share up to HeartBtInt; each case adds its own CheckSum
// line and fault lines.
const std::string LOGON_FIELDS =
    "Logon:\n"
    "  BeginString(8) >> FIX.4.2\n"
    "  BodyLength(9) >> 65\n"
    "  MsgType(35) >> A [Logon]\n"
    "  SenderCompID(49) >> SERVER\n"
    "  TargetCompID(56) >> CLIENT\n"
    "  MsgSeqNum(34) >> 177\n"
    "  SendingTime(52) >> 20090107-18:15:16\n"
    "  EncryptMethod(98) >> 0 [NONE OTHER]\n"
    "  HeartBtInt(108) >> 30\n";
// A failing message is followed by one "  ! " line per fault, giving the value found and the one
// it should be.
const std::string BAD_SUM_TEXT = LOGON_FIELDS + "  CheckSum(10) >> 063\n  ! CheckSum(10) is 063, should be 062";
std::string short_logon_text() {
  std::string text = LOGON_FIELDS + "  CheckSum(10) >> 061\n  ! BodyLength(9) is 64, should be 65";
  // The short Logon's BodyLength line differs too; 19 is the length of "BodyLength(9) >> 65",
  // replaced by text of the same length.
  text.replace(text.find("BodyLength(9) >> 65"), 19, "BodyLength(9) >> 64");
  return text;
}

// --check prints only the failing messages, each with its faults, and exits 1 if any failed;
// otherwise it prints nothing and exits 0. A filter is applied first, so failures it leaves out do
// not count.
TEST_F(DecodeCommand, CheckPrintsOnlyTheMessagesThatFailAndSaysWhy) {
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string input;
    std::string expected;
    int status;
  };
  const std::string log = GOOD_LOGON + "\n" + BAD_SUM_LOGON + "\n" + ORDER + "\n" + SHORT_LOGON + "\n" + GOOD_LOGON;
  // ORDER has neither BodyLength nor CheckSum, so it fails with two faults.
  const std::string order_faults = ORDER_TEXT + "\n  ! no BodyLength(9)\n  ! no CheckSum(10)";
  // The case mixing "|" and "^A" passes with CheckSum 062, the value of the SOH form, so lengths
  // and sums are counted as if every delimiter were SOH.
  const std::vector<Case> cases = {
      {"every failing message", {"--check"}, log,
       BAD_SUM_TEXT + "\n\n" + order_faults + "\n\n" + short_logon_text() + "\n", 1},
      {"all pass", {"--check"}, GOOD_LOGON + "\n" + GOOD_LOGON, "", 0},
      {"the same with \"|\" and \"^A\"", {"--check"}, "8=FIX.4.2|9=65|35=A|49=SERVER|56=CLIENT|34=177|"
       "52=20090107-18:15:16|98=0^A108=30^A10=062^A", "", 0},
      {"nothing to read", {"--check"}, "", "", 0},
      {"with a filter", {"--check", "--filter", "35=A"}, log, BAD_SUM_TEXT + "\n\n" + short_logon_text() + "\n", 1},
      {"with a filter that finds only good ones", {"--check", "--filter", "10=062"}, log, "", 0},
      {"with an order's life", {"--filter", "order:ORD1", "--check"}, log, order_faults + "\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Result r = decode(c.args, c.input);
    EXPECT_EQ(r.out, c.expected);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, c.status);
  }
}

// With --json, --check keeps only the one failing message, as a single JSON line, and still exits
// 1.
TEST_F(DecodeCommand, CheckWithJsonPrintsTheFailingMessagesAsTheyAre) {
  Result r = decode({"--json", "--check"}, GOOD_LOGON + "\n" + BAD_SUM_LOGON + "\n" + GOOD_LOGON);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  EXPECT_NE(r.out.find("{\"tag\":\"10\",\"value\":\"063\""), std::string::npos) << r.out;
  // Without --check the same log prints every message and succeeds.
  Result all = decode({"--json"}, GOOD_LOGON + "\n" + BAD_SUM_LOGON + "\n" + GOOD_LOGON);
  EXPECT_EQ(all.status, 0);
  EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 3) << all.out;
}

// Query and option errors go to standard error with status 2 and no output; a missing query also
// points to --help.
TEST_F(DecodeCommand, AMalformedFilterIsAnErrorThatSaysWhatIsWrong) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--filter", "11=\"ORD 1", order_}, "tagwright-decode: --filter: Missing closing quote after: ORD 1\n"},
      {{order_, "--filter", "Symbol=MSFT"}, "tagwright-decode: --filter: Tag is not a number: Symbol=MSFT\n"},
      {{"--filter=order:"}, "tagwright-decode: --filter: Missing order ID after \"order:\"\n"},
      {{order_, "--filter"}, "tagwright-decode: option '--filter' needs a query\nTry 'tagwright-decode --help'.\n"},
  };
  for (const auto& [args, err] : cases) {
    // args.back() tells the cases apart in the trace.
    SCOPED_TRACE(args.back());
    Result r = decode(args, ORDER);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, err);
    EXPECT_EQ(r.status, 2);
  }
}

TEST_F(DecodeCommand, AnswersHelpVersionAndUnknownOptions) {
  Result help = decode({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: tagwright-decode [--json] [--check] [--filter QUERY] [--dictionary standard|DICT]... "
                           "[FILE...]\n",
                           0),
            0u)
      << help.out;
  // The usage lines name every option the help explains, but --help and --version.
  const std::string usage = help.out.substr(0, help.out.find("\nDecode FIX logs"));
  // Matches each option line of the help: a line feed, two spaces, then the option name.
  const std::regex option_line(R"(\n  (--[a-z-]+))");
  std::size_t options = 0;
  for (auto line = std::sregex_iterator(help.out.begin(), help.out.end(), option_line); line != std::sregex_iterator();
       ++line) {
    const std::string option = (*line)[1];
    if (option == "--help" || option == "--version") continue;
    ++options;
    // The option must appear in the usage between brackets or whitespace, so a name found only
    // inside a longer one does not count.
    EXPECT_TRUE(std::regex_search(usage, std::regex("(\\[|\\s)" + option + "(\\]|\\s|$)"))) << option << " is not in:\n" << usage;
  }
  // --json, --filter, --check, --follow, --summary, --lines, --separator, --csv, --rows, --columns,
  // --dictionary, --about-dictionaries
  EXPECT_EQ(options, 12u);
  // --check says that it reports the required fields a message lacks, too.
  const std::string check = help.out.substr(help.out.find("  --check "), help.out.find("  --follow ") - help.out.find("  --check "));
  EXPECT_NE(std::regex_replace(check, std::regex(R"(\s+)"), " ").find("a required field the message lacks"),
            std::string::npos)
      << check;
  EXPECT_NE(help.out.find("--json"), std::string::npos);
  EXPECT_NE(help.out.find("order:ID"), std::string::npos);
  EXPECT_NE(help.out.find("  --check "), std::string::npos);
  EXPECT_EQ(help.err, "");

  Result version = decode({"--version", order_});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("tagwright-decode ") + TAGWRIGHT_VERSION + "\n");

  // A misspelt option is rejected with a pointer to --help; it is not matched to a similar option.
  Result unknown = decode({"--jsn", order_});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_EQ(unknown.err, "tagwright-decode: unknown option '--jsn'\nTry 'tagwright-decode --help'.\n");
}

// --dictionary standard swaps in the version dictionaries: tag 1137 gets a name, and tag 22 gets
// the name IDSource with no value description. The Logon's DefaultApplVerID decides which version
// names the messages after it.
TEST_F(DecodeCommand, DictionaryOptionNamesFieldsByTheChosenDictionaries) {
  // The Logon ends at an open DefaultApplVerID value so that each case can append its own.
  const std::string fixt_logon = "8=FIXT.1.1|9=70|35=A|34=1|98=0|108=30|1137=";
  const std::string fixt_order = "8=FIXT.1.1|9=40|35=D|11=A1|1140=5|10=000|";
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string expected;  // a piece of the output
  };
  const Case cases[] = {
      {{"--dictionary", "standard", "--json"}, fixt_logon + "9|",
       R"({"tag":"1137","value":"9","tag_name":"DefaultApplVerID",)"},
      {{"--dictionary=standard", "--json"}, fixt_logon + "9|", R"("tag_name":"DefaultApplVerID")"},
      {{"--json"}, fixt_logon + "9|", R"({"tag":"1137","value":"9","tag_name":"Unknown",)"},
      {{"--dictionary", "standard"}, fixt_logon + "9|", "  DefaultApplVerID(1137) >> 9"},
      {{"--dictionary", "standard"}, "8=FIX.4.2|35=D|22=1|", "  IDSource(22) >> 1"},
      {{}, "8=FIX.4.2|35=D|22=1|", "  SecurityIDSource(22) >> 1 [CUSIP]"},
      // The Logon's DefaultApplVerID names the messages after it: FIX 5.0 SP1 has MaxTradeVol.
      {{"--dictionary", "standard"}, fixt_logon + "8|\n" + fixt_order, "  MaxTradeVol(1140) >> 5"},
      {{"--dictionary", "standard"}, fixt_logon + "7|\n" + fixt_order, "  1140 >> 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Result result = decode(c.args, c.input);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find(c.expected), std::string::npos) << result.out;
  }
}

// A dictionary file may name a message, a field or a value with C1 characters (XML allows them).
TEST_F(DecodeCommand, NamesFromADictionaryFileReachTheTerminalAsTextToo) {
  const std::string dictionary = temp_path("c1_names.xml");
  // &#155; and &#x9b; are the same character, so both XML notations are covered.
  write_file(dictionary,
             "<fix major=\"4\" minor=\"4\" servicepack=\"0\" type=\"FIX\">\n"
             "<header><field name=\"BeginString\" required=\"Y\"/><field name=\"MsgType\" required=\"Y\"/></header>\n"
             "<trailer/>\n"
             "<messages><message name=\"Order&#155;2J\" msgtype=\"D\" msgcat=\"app\">"
             "<field name=\"Evil&#x9b;31m\" required=\"N\"/></message></messages>\n"
             "<components/>\n"
             "<fields>\n"
             "<field number=\"8\" name=\"BeginString\" type=\"STRING\"/>\n"
             "<field number=\"35\" name=\"MsgType\" type=\"STRING\"><value enum=\"D\" description=\"ORDER\"/></field>\n"
             "<field number=\"58\" name=\"Evil&#x9b;31m\" type=\"STRING\"><value enum=\"x\" description=\"Ex&#x85;\"/>"
             "</field>\n"
             "</fields>\n"
             "</fix>\n");
  Result r = decode({"--dictionary", dictionary}, "8=FIX.4.4|35=D|58=x|\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Order\\u{9b}2J:\n"
            "  BeginString(8) >> FIX.4.4\n"
            "  MsgType(35) >> D [Order\\u{9b}2J]\n"
            "  Evil\\u{9b}31m(58) >> x [Ex\\u{85}]\n");
  std::remove(dictionary.c_str());
}

// --check asks the dictionaries of the version the session's Logon chose: a FIX 4.0 session's
// NewOrderSingle needs no TransactTime (60); one of FIX 5.0 SP2 does.
TEST_F(DecodeCommand, CheckReadsTheVersionOfAFixtSessionFromItsLogon) {
  using namespace tagwright::test_support;
  const std::string order = std::string(ORDER_WITHOUT_TRANSACT_TIME) + "\n";
  const std::vector<std::string> args = {"--check", "--dictionary", "standard"};
  // Under the FIX 4.0 Logon the order passes, so nothing is printed.
  Result fix40 = decode(args, std::string(FIX40_LOGON) + "\n" + order);
  EXPECT_EQ(fix40.out, "");
  EXPECT_EQ(fix40.err, "");
  EXPECT_EQ(fix40.status, 0);

  // Under the FIX 5.0 SP2 Logon the same order fails with exactly one fault, the missing
  // TransactTime.
  Result fix50sp2 = decode(args, std::string(FIX50SP2_LOGON) + "\n" + order);
  EXPECT_EQ(fix50sp2.status, 1);
  EXPECT_EQ(fix50sp2.out.rfind("NewOrderSingle:\n", 0), 0u) << fix50sp2.out;
  EXPECT_EQ(std::count(fix50sp2.out.begin(), fix50sp2.out.end(), '!'), 1) << fix50sp2.out;
  EXPECT_NE(fix50sp2.out.find("  ! missing required field TransactTime(60)\n"), std::string::npos) << fix50sp2.out;
}

// A dictionary that cannot be loaded stops the run before any decoding: one error line naming the
// file, status 2, no output.
TEST_F(DecodeCommand, ADictionaryThatCannotBeLoadedIsNamedAndNothingIsPrinted) {
  const std::string missing = temp_path("missing_dictionary.xml");
  Result result = decode({"--dictionary", "standard", "--dictionary", missing, order_});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err.rfind("tagwright-decode: " + missing + ":", 0), 0u) << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;

  // --dictionary with no value after it is an error as well.
  Result without_value = decode({order_, "--dictionary"});
  EXPECT_EQ(without_value.status, 2);
  EXPECT_EQ(without_value.out, "");
}

// --about-dictionaries prints where the bundled dictionaries come from and their notice, not their
// contents, and exits 0.
TEST_F(DecodeCommand, TellsWhereTheStandardDictionariesComeFrom) {
  Result about = decode({"--about-dictionaries", order_});
  EXPECT_EQ(about.status, 0);
  EXPECT_NE(about.out.find("jspurefix"), std::string::npos);
  EXPECT_NE(about.out.find("Copyright FIX Protocol Limited"), std::string::npos);
  EXPECT_EQ(about.out.find("NewOrderSingle"), std::string::npos);

  Result help = decode({"--help"});
  EXPECT_NE(help.out.find("--dictionary standard|DICT"), std::string::npos);
  EXPECT_NE(help.out.find("--about-dictionaries"), std::string::npos);
}


// --summary over a generated log of interleaved sessions: the gaps, rejects and latencies the
// generator planted, as JSON and as text; texts from the log reach the terminal escaped.
TEST_F(DecodeCommand, SummaryAnswersWhatTheLogsSessionsHold) {
  // A generated log of two sessions with 300 orders each. The generator also returns the message
  // count and the gaps, rejects and latencies it planted, for comparison.
  const tagwright::test_support::SessionLog log =
      tagwright::test_support::session_log({.sessions = 2, .orders_per_session = 300, .delimiter = '\x01', .seed = 4});
  const std::string path = temp_path("sessions.log");
  write_file(path, log.text);

  const Result json_result = decode({"--summary", "--json", path});
  ASSERT_EQ(json_result.status, 0) << json_result.err;
  // The --json summary must be a single JSON document for parse to succeed.
  const nlohmann::json summary = nlohmann::json::parse(json_result.out);
  EXPECT_EQ(summary["messages"], log.messages);
  std::size_t planted_gaps = 0;
  std::size_t lost = 0;
  // Counts all planted gaps and the confirmed ones, which the text form marks "(lost)".
  for (const auto& [stream, gaps] : log.gaps) {
    planted_gaps += gaps.size();
    for (const auto& gap : gaps) lost += gap.confirmed ? 1 : 0;
  }
  nlohmann::json found_gaps = nlohmann::json::array();
  for (const auto& session : summary["sessions"]) {
    for (const auto& stream : session["streams"]) {
      // Gaps are keyed by sender and target; a stream with no planted gaps must report an empty
      // array.
      const auto planted = log.gaps.find({stream["sender"], stream["target"]});
      nlohmann::json expected = nlohmann::json::array();
      if (planted != log.gaps.end()) {
        for (const auto& gap : planted->second) {
          expected.push_back({{"row", gap.row}, {"expected", gap.expected}, {"received", gap.received},
                              {"confirmed", gap.confirmed}});
        }
      }
      EXPECT_EQ(stream["gaps"], expected) << stream["sender"];
    }
  }
  // Rejects are compared in order by row, message type and the message they refer to.
  ASSERT_EQ(summary["rejects"].size(), log.rejects.size());
  for (std::size_t i = 0; i < log.rejects.size(); ++i) {
    EXPECT_EQ(summary["rejects"][i]["row"], log.rejects[i].row);
    EXPECT_EQ(summary["rejects"][i]["msg_type"], log.rejects[i].msg_type);
    EXPECT_EQ(summary["rejects"][i]["refers_to"], log.rejects[i].refers_to);
  }
  EXPECT_EQ(summary["latency_ms"]["ack"]["count"], log.latencies.ack.size());
  EXPECT_EQ(summary["latency_ms"]["cancel"]["count"], log.latencies.cancel.size());

  const Result text = decode({"--summary", path});
  ASSERT_EQ(text.status, 0) << text.err;
  // Counts occurrences of a text in the text summary, restarting each search one byte past the
  // previous match.
  const auto count = [&](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.out.find(what); at != std::string::npos; at = text.out.find(what, at + 1)) ++n;
    return n;
  };
  // Each gap, each lost gap and each reject is one line of the text form, so the counts must equal
  // what was planted.
  EXPECT_EQ(count("    gap at row "), planted_gaps);
  EXPECT_EQ(count(" (lost)\n"), lost);
  EXPECT_EQ(count("\n  row "), log.rejects.size());

  // SenderCompID and Text hold ESC and BEL sequences; the summary must show them escaped, with no
  // raw ESC byte.
  const Result hostile = decode({"--summary"}, "8=FIX.4.4|9=5|35=5|49=A\x1b]0;owned\x07|56=B|34=1|58=\x1b[2J|10=000|\n");
  EXPECT_EQ(hostile.status, 0);
  EXPECT_EQ(hostile.out.find('\x1b'), std::string::npos);
  EXPECT_NE(hostile.out.find("A\\x1b]0;owned\\x07 -> B"), std::string::npos) << hostile.out;
}

}  // namespace
