#pragma once

// A FIXT session whose NewOrderSingle lacks TransactTime (60), every message framed right
// (BodyLength, CheckSum): its Logon's DefaultApplVerID (1137) chooses FIX 4.0, which does not
// require TransactTime, or FIX 5.0 SP2, which does.

#include <string_view>

namespace tagwright::test_support {

inline constexpr std::string_view FIX40_LOGON =
    "8=FIXT.1.1|9=69|35=A|49=CLIENT|56=VENUE|34=1|52=20261216-08:59:59|98=0|108=30|1137=2|10=027|";
inline constexpr std::string_view FIX50SP2_LOGON =
    "8=FIXT.1.1|9=69|35=A|49=CLIENT|56=VENUE|34=1|52=20261216-08:59:59|98=0|108=30|1137=9|10=034|";
inline constexpr std::string_view ORDER_WITHOUT_TRANSACT_TIME =
    "8=FIXT.1.1|9=87|35=D|49=CLIENT|56=VENUE|34=2|52=20261216-09:00:01|11=ORD1|21=1|55=IBM|54=1|38=100|40=1|10=157|";

}  // namespace tagwright::test_support
