#pragma once

#include <optional>
#include <string_view>

#include "session/message_facts.h"

namespace tagwright::session {

// The session-level (administrative) message types: Heartbeat, TestRequest, ResendRequest,
// Reject, SequenceReset, Logout, Logon.
bool is_admin_msg_type(std::string_view msg_type);

// A Reject (3), BusinessMessageReject (j), OrderCancelReject (9), or an ExecutionReport that
// rejects an order (ExecType 8 or OrdStatus 8).
bool is_reject(const MessageFacts& facts);

// Whether a message of this type may be a reject whatever its other fields (3, j, 9), may be one
// by its fields (8), or is none.
enum class RejectByType { always, by_fields, never };
RejectByType reject_by_type(std::string_view msg_type);

// What a reject names the message it refers to by: RefSeqNum(45) for a Reject, and for a
// BusinessMessageReject whose RefSeqNum is above 0; else BusinessRejectRefID(379) for a
// BusinessMessageReject; ClOrdID(11) for an OrderCancelReject (naming a cancel or replace
// request) and a rejecting ExecutionReport (naming an order request). None for a message that is
// no reject.
enum class RejectReference { ref_seq_num, business_ref_id, cancel_request, order_request };
std::optional<RejectReference> reject_reference(const MessageFacts& facts);

// The tag of the field that carries `reference` ("45", "379" or "11").
std::string_view reference_tag(RejectReference reference);

}  // namespace tagwright::session
