/*
 * Classifies messages by MsgType: admin types, reject kinds, and for a reject the tag naming what
 * it refers to. reject_by_type decides from the type alone where it can; is_reject reads ExecType
 * and OrdStatus only for type 8.
 */
#include "session/message_kinds.h"

namespace tagwright::session {

bool is_admin_msg_type(std::string_view msg_type) {
  // Only single-character types count: "0" to "5" and "A" match, while "AE" and "" do not.
  return msg_type.size() == 1 && std::string_view("012345A").find(msg_type[0]) != std::string_view::npos;
}

RejectByType reject_by_type(std::string_view msg_type) {
  if (msg_type == "3" || msg_type == "j" || msg_type == "9") return RejectByType::always;
  if (msg_type == "8") return RejectByType::by_fields;
  return RejectByType::never;
}

bool is_reject(const MessageFacts& facts) {
  switch (reject_by_type(facts.msg_type)) {
    case RejectByType::always: return true;
    case RejectByType::by_fields: return facts.exec_type == "8" || facts.ord_status == "8";
    case RejectByType::never: return false;
  }
  return false;
}

std::optional<RejectReference> reject_reference(const MessageFacts& facts) {
  if (!is_reject(facts)) return std::nullopt;
  const std::string_view type = facts.msg_type;
  // A type j with a RefSeqNum above zero points at a sequence number. Without one, or with 0 or a
  // non-number, it falls back to BusinessRejectRefID.
  if (type == "3" || (type == "j" && whole_number(facts.ref_seq_num).value_or(0) > 0)) {
    return RejectReference::ref_seq_num;
  }
  if (type == "j") return RejectReference::business_ref_id;
  if (type == "9") return RejectReference::cancel_request;
  return RejectReference::order_request;
}

std::string_view reference_tag(RejectReference reference) {
  switch (reference) {
    case RejectReference::ref_seq_num: return "45";
    case RejectReference::business_ref_id: return "379";
    case RejectReference::cancel_request:
    case RejectReference::order_request: return "11";
  }
  return {};
}

}  // namespace tagwright::session
