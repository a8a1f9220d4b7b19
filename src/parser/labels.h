#pragma once

// The two display texts a message derives while it is parsed: its label (from
// MsgType, overridden by some ExecType values) and its time of day (from SendingTime).

#include <optional>
#include <string_view>

namespace tagwright::parser {

// The label an ExecType (tag "150") value gives an execution report: "F" and "2"
// give "ER FILL", "1" "ER PARTIAL", "4" and "C" "ER CANCELED", "8" "Reject". Any
// other value, the empty one included, gives nothing: the label stays as it was.
// The labels are constants that live for the whole program.
std::optional<std::string_view> exec_type_label(std::string_view exec_type);

// The time of day of a SendingTime (tag "52") value: everything after its first
// "-", or the whole value when it has none. A view into `sending_time`.
std::string_view time_of_day(std::string_view sending_time);

}  // namespace tagwright::parser
