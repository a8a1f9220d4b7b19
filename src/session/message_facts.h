#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "parser/fix_message.h"

namespace tagwright::session {

// The values of one message that the session rules read, as views of the message's text (valid
// while the message lives). A tag that does not occur is empty; the last occurrence wins, as in
// the message's summary members.
struct MessageFacts {
  std::string_view begin_string;      // 8
  std::string_view sender;            // 49
  std::string_view target;            // 56
  std::string_view msg_type;          // 35
  std::string_view msg_seq_num;       // 34
  std::string_view sending_time;      // 52
  std::string_view poss_dup;          // 43
  std::string_view poss_resend;       // 97
  std::string_view reset_seq_num;     // 141
  std::string_view gap_fill;          // 123
  std::string_view new_seq_no;        // 36
  std::string_view begin_seq_no;      // 7
  std::string_view end_seq_no;        // 16
  std::string_view ref_seq_num;       // 45
  std::string_view business_ref_id;   // 379
  std::string_view client_order_id;   // 11
  std::string_view exec_type;         // 150
  std::string_view ord_status;        // 39
  std::string_view text;              // 58
  std::string_view heart_bt_int;      // 108
  std::string_view test_req_id;       // 112
  // The code that says why a reject was sent (373, 380, 102 or 103, whichever the message
  // carries), with its dictionary description when it has one.
  std::string_view reason_code;
  std::string_view reason_description;
};

// Reads the facts of `message`.
MessageFacts facts_of(const parser::FixMessage& message);

// A whole number of up to 18 digits and nothing else, or none.
std::optional<std::uint64_t> whole_number(std::string_view text);

}  // namespace tagwright::session
