#pragma once

// The FIX tags the program reads by meaning, named once. A tag is compared in two
// forms: as a number where the parser has turned a tag text into a dictionary key, and
// as the text a field's tag holds ("35"); each constant carries both, the number
// derived from the text when compiled.

#include <string_view>

namespace tagwright::tags {

struct FixTag {
  std::string_view text;
  int number;

  consteval explicit FixTag(std::string_view digits) : text(digits), number(0) {
    for (char c : digits) {
      if (c < '0' || c > '9') throw "a tag is written in decimal digits";
      number = number * 10 + (c - '0');
    }
  }
};

inline constexpr FixTag BEGIN_STRING{"8"};
inline constexpr FixTag BODY_LENGTH{"9"};
inline constexpr FixTag CHECK_SUM{"10"};
inline constexpr FixTag CL_ORD_ID{"11"};
inline constexpr FixTag EXEC_ID{"17"};
inline constexpr FixTag HANDL_INST{"21"};
inline constexpr FixTag SECURITY_ID_SOURCE{"22"};
inline constexpr FixTag MSG_SEQ_NUM{"34"};
inline constexpr FixTag MSG_TYPE{"35"};
inline constexpr FixTag ORDER_ID{"37"};
inline constexpr FixTag ORDER_QTY{"38"};
inline constexpr FixTag ORD_STATUS{"39"};
inline constexpr FixTag ORD_TYPE{"40"};
inline constexpr FixTag ORIG_CL_ORD_ID{"41"};
inline constexpr FixTag PRICE{"44"};
inline constexpr FixTag SECURITY_ID{"48"};
inline constexpr FixTag SENDER_COMP_ID{"49"};
inline constexpr FixTag SENDING_TIME{"52"};
inline constexpr FixTag SIDE{"54"};
inline constexpr FixTag SYMBOL{"55"};
inline constexpr FixTag TARGET_COMP_ID{"56"};
inline constexpr FixTag TEXT{"58"};
inline constexpr FixTag TIME_IN_FORCE{"59"};
inline constexpr FixTag TRANSACT_TIME{"60"};
inline constexpr FixTag ENCRYPT_METHOD{"98"};
inline constexpr FixTag EXEC_TYPE{"150"};
inline constexpr FixTag APPL_VER_ID{"1128"};
inline constexpr FixTag DEFAULT_APPL_VER_ID{"1137"};

}  // namespace tagwright::tags
