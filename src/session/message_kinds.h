#pragma once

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

}  // namespace tagwright::session
