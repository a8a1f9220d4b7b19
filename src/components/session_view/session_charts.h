#pragma once

#include <functional>
#include <string>
#include <vector>

#include "session/message_rate.h"
#include "session/session_summary.h"
#include "ui/ui.h"

namespace tagwright::components::session_view {

// Bars are drawn by the square root of their counts: a bar of a quarter of the highest count is
// half as tall, so one spike leaves the rest readable.
double bar_height(std::uint64_t count, std::uint64_t highest, double full_height);

// A latency histogram as SVG: a bar per bin of session::latency_histogram, labelled at 1 µs, 1 ms
// and 1 s; a click on a bar selects the request of its first answered latency.
ui::Node latency_chart(const std::string& name, const std::vector<session::Latency>& latencies,
                       const std::function<void(session::Row)>& select_row);

// Messages over the log's time span as SVG: per bucket, application messages below and
// session-level ones above; a click on a bar selects the first message in it.
ui::Node rate_chart(const session::MessageRate& rate, const std::function<void(session::Row)>& select_row);

}  // namespace tagwright::components::session_view
