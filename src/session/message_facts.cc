/*
 * Pulls the fields the session rules read into MessageFacts. It walks the fields in order and
 * dispatches on the numeric tag, so a repeated tag leaves its last value. Tags that are not plain
 * digit strings are skipped.
 */
#include "session/message_facts.h"

namespace tagwright::session {

MessageFacts facts_of(const parser::FixMessage& message) {
  MessageFacts facts;
  for (const parser::FixField& field : message.fields) {
    // A tag with a sign, a space or more than 18 digits fails whole_number and is ignored rather
    // than compared as text.
    const std::optional<std::uint64_t> tag = whole_number(field.tag);
    if (!tag) continue;
    switch (*tag) {
      case 8: facts.begin_string = field.value; break;
      case 49: facts.sender = field.value; break;
      case 56: facts.target = field.value; break;
      case 35: facts.msg_type = field.value; break;
      case 34: facts.msg_seq_num = field.value; break;
      case 52: facts.sending_time = field.value; break;
      case 43: facts.poss_dup = field.value; break;
      case 97: facts.poss_resend = field.value; break;
      case 141: facts.reset_seq_num = field.value; break;
      case 123: facts.gap_fill = field.value; break;
      case 36: facts.new_seq_no = field.value; break;
      case 7: facts.begin_seq_no = field.value; break;
      case 16: facts.end_seq_no = field.value; break;
      case 45: facts.ref_seq_num = field.value; break;
      case 379: facts.business_ref_id = field.value; break;
      case 11: facts.client_order_id = field.value; break;
      case 150: facts.exec_type = field.value; break;
      case 39: facts.ord_status = field.value; break;
      case 58: facts.text = field.value; break;
      case 108: facts.heart_bt_int = field.value; break;
      case 112: facts.test_req_id = field.value; break;
      // The four reason tags share one slot: if a message carries more than one, the last in field
      // order wins.
      case 373:
      case 380:
      case 102:
      case 103:
        facts.reason_code = field.value;
        facts.reason_description = field.value_description;
        break;
      default: break;
    }
  }
  return facts;
}

std::optional<std::uint64_t> whole_number(std::string_view text) {
  // Eighteen digits stay below 10^18, under the uint64 maximum, so value*10 + digit cannot
  // overflow.
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

}  // namespace tagwright::session
