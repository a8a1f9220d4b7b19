#include "awkward_logs.h"

namespace tagwright::test_support {

using namespace std::string_literals;

const std::vector<std::string>& awkward_logs() {
  static const std::vector<std::string> logs = {
    "",
    " \n\t ",
    "8=FIX",
    "8=FIX \n 8=FIX\t",
    "\n 8=FIX8=FIX\t",
    "8=FIX.4.2|35=0|10=000|\n8=FIX.4.2|35=D|11=A1|10=001|\n",
    "8=FIX.4.2|35=0|10=000|\r\n8=FIX.4.2|35=8|11=A1|41=A0|37=O9|10=001|\r\n",
    "8=FIX.4.4\x01" "35=D\x01" "11=C\x01" "10=1\x01" "8=FIX.4.4\x01" "35=F\x01" "41=C\x01" "11=D",
    "8=FIX.4.4\\x0135=D\\x0111=X\\x0158=FIXED\\x018=FIX.4.4\\x0135=0\\x01",
    "8=FIX.4.4^A35=D^A448=FIXFIRM^A8=FIX.4.4^A35=0^A",
    "8=FIX.4.4|35=0|\\x018=FIX.4.4|35=1|\\x01018=FIX.4.4|35=2|x\\x018=FIX",
    "8=FIX^A448=FIX^A8=FIX^A1^A8=FIX^^A8=FIX",
    "garbage before 8=FIX.4.2|35=0|",
    "35=D|49=X",
    "8=FIX.4.2|58=see 58=FIXED|35=8",
    "8=FIX58=FIX.4.4|35=0|",
    "8=FIX|58=\\x^A01|35=D 8=FIX|58=\\x0",
    "8=FIX|35=0^A",
    "8=FIX.4.2|58=a\0b|\0 8=FIX.4.2|35=0|"s,
    "\xC2\xA0 8=FIX.4.2| 35 = D |\xE2\x80\xA8 35=G\xE3\x80\x80|11=\xC2\x85|\xE2\x80\xA9",
    "8=FIX.4.2|35=" + std::string(70000, 'D') + "|11=" + std::string(65535, 'x') + "|10=1|8=FIX|35=0",
    "8=FIX.4.2|35=8|10=123",
    "2026-12-15 09:30:00.123 INFO  [FIX.IN] 8=FIX.4.4\x01" "35=0\x01" "10=1\x01\n",
    // SOH messages longer than a 16-byte stride, with a "^" or "\\" as content or a written-out
    // delimiter far into the text, and MsgTypes of one to three characters.
    "8=FIX.4.4\x01" "35=AE\x01" "49=SENDER-COMPID-LONG\x01" "58=up ^ 10% \\ down\x01" "10=7\x01"
    "8=FIX.4.4\x01" "35=U42\x01" "49=SENDER-COMPID-LONG\x01" "56=TARGET^A58=late^A10=8\x01"
    "8=FIX.4.4\x01" "35=AE\x01" "49=SENDER-COMPID-LONG-ENOUGH\x01" "35=ABC\x01" "58=x\\x01y\x01"
    "8=FIX.4.4\x01" "35=ABC\x01" "49=SENDER-COMPID-LONG-ENOUGH\x01" "35=8\x01" "10=9\x01",
    // FIXT sessions: each Logon's DefaultApplVerID (1137) names the messages after it (FIX 4.0
    // lacks MaxTradeVol (1140), FIX 5.0 SP1 has it), up to the next Logon that gives one: not one
    // without 1137, nor one whose last 1137 is empty, nor a message that is not a Logon; "X" names
    // no version; a message's own ApplVerID (1128) comes first.
    "8=FIXT.1.1|9=20|35=A|1137=2|10=000|\n8=FIXT.1.1|9=20|35=D|1140=5|10=000|\n"
    "8=FIXT.1.1|35=A|98=0|\n8=FIXT.1.1|35=D|1140=6|\n8=FIXT.1.1|35=0|1137=8|\n8=FIXT.1.1|35=D|1140=7|\n",
    "8=FIXT.1.1\x01" "35=A\x01" " 1137=8 \x01" "10=1\x01" "8=FIXT.1.1|35=D|1140=8|"
    "8=FIXT.1.1|35=A|1137=X|1137=|\n8=FIXT.1.1|35=D|1140=9|\n8=FIXT.1.1|35=A|1137=9|1137=X|\n"
    "8=FIXT.1.1|35=D|1140=10|\n",
    "8=FIXT.1.1|35=A|35=D|1137=2|\n8=FIXT.1.1|35=D|35=A|1137=8|\n8=FIXT.1.1|35=D|1140=11|1128=2|10=1|"
    "8=FIXT.1.1|35=D|1140=12|10=1",
  };
  return logs;
}

}  // namespace tagwright::test_support
