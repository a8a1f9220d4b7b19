#pragma once

#include <string>

#include "session/session_summary.h"

namespace tagwright::format {

// A log's session summary as one JSON object, rows being 0-based positions of messages in the log:
// {"messages":N,
//  "sessions":[{"begin_string":..,"streams":[{"sender":..,"target":..,"messages":..,"first_seq":..,
//     "last_seq":..,"gaps":[{"row","expected","received","confirmed"}],
//     "too_low":[{"row","expected","received"}],"resend_requests":[{"row","begin","end"}],
//     "sequence_resets":[{"row","new_seq_no","gap_fill"}],"poss_dups":..,"poss_resends":..,
//     "heart_bt_int":..,"silences":[{"row","after","ms"}],
//     "test_requests":[{"row","test_req_id","answered_by","round_trip_ms","late"}],
//     "logons_and_logouts":[{"row","msg_type","text"}]}]}],
//  "rejects":[{"row","time","msg_type","reason_code","reason","text","refers_to"}],
//  "latency_ms":{"ack":{"count","p50","p95","p99","max"},"fill":{..},"cancel":{..}}}
// A value the log does not give (no MsgSeqNum, no message referred to) is null. Milliseconds
// are whole where they are, else with the fraction the times gave. Texts from the log that are
// not valid UTF-8 have U+FFFD for each invalid sequence.
std::string summary_json(const session::SessionSummary& summary);

}  // namespace tagwright::format
