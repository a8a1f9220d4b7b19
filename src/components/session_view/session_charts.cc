/*
 * Draws the session view's two SVG charts. latency_chart bins latencies with
 * session::latency_histogram, while rate_chart stacks each time bucket's application and session
 * counts. Both scale bars with bar_height and wrap each bar in a group built by bar, whose click
 * selects the bar's first row. px formats every coordinate, while duration and time_of_day format
 * the labels and tooltips.
 */
#include "components/session_view/session_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "format/thousands.h"
#include "session/latency_histogram.h"

namespace tagwright::components::session_view {

namespace {

using session::Row;
using ui::el;
using ui::Node;

// Chart sizes in SVG user units; each chart is AXIS taller than its bars to hold the labels.
constexpr double LATENCY_WIDTH = 300;
constexpr double LATENCY_HEIGHT = 90;
constexpr double RATE_WIDTH = 900;
constexpr double RATE_HEIGHT = 110;
// Room under the bars for the axis labels.
constexpr double AXIS = 16;

// Two decimals keep the attributes short: 37.5 becomes "37.50".
std::string px(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// "1 µs", "20 ms", "5 s": the edges are whole numbers of one of those units.
std::string duration(std::int64_t ns) {
  // The value is truncated to the largest unit that fits: 1'500'000 ns gives "1 ms". This is exact
  // only for whole numbers of a unit.
  if (ns >= 1'000'000'000) return std::to_string(ns / 1'000'000'000) + " s";
  if (ns >= 1'000'000) return std::to_string(ns / 1'000'000) + " ms";
  if (ns >= 1'000) return std::to_string(ns / 1'000) + " \u00b5s";
  return std::to_string(ns) + " ns";
}

// The UTC time of day, "09:30:00.125".
std::string time_of_day(std::int64_t ns) {
  constexpr std::int64_t DAY = 86'400'000'000'000;
  // The double modulo maps a negative time into the day too: -1'000'000 ns gives 23:59:59.999.
  const std::int64_t in_day = ((ns % DAY) + DAY) % DAY;
  // Anything below a millisecond is dropped, not rounded.
  const std::int64_t ms = in_day / 1'000'000;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", static_cast<int>(ms / 3'600'000),
                static_cast<int>(ms / 60'000 % 60), static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000));
  return text;
}

Node rect(const char* cls, double x, double y, double width, double height) {
  return el("rect").cls(cls).attr("x", px(x)).attr("y", px(y)).attr("width", px(width)).attr("height", px(height));
}

Node axis_label(double x, double y, const char* anchor, std::string label) {
  return el("text").cls("chart-label").attr("x", px(x)).attr("y", px(y)).attr("text-anchor", anchor).text(std::move(label));
}

// The viewBox and the size are equal, so one user unit is one pixel. The label names the chart for
// screen readers.
Node chart(const char* cls, double width, double height, std::string label, std::vector<Node> parts) {
  return el("svg")
      .cls(cls)
      .attr("viewBox", "0 0 " + px(width) + " " + px(height + AXIS))
      .attr("width", px(width))
      .attr("height", px(height + AXIS))
      .attr("role", "img")
      .attr("aria-label", std::move(label))
      .child(ui::Fragment{std::move(parts)});
}

// A bar the pointer can hit along the whole height, whatever its count.
Node bar(const char* cls, std::optional<Row> first, const std::function<void(Row)>& select_row, std::string title,
         double x, double width, double height, std::vector<Node> drawn) {
  // The hit area spans the full height from y 0, so a short or empty bar can still be clicked. It
  // is added last, so it is painted over the drawn shapes.
  Node hit = rect("chart-hit", x, 0, width, height);
  // As the group's first child, the title is its hover text.
  drawn.insert(drawn.begin(), el("title").text(std::move(title)));
  drawn.push_back(std::move(hit));
  ui::Element group = el("g").cls(cls);
  // Only a bar with a first row gets data-row and a click; others are plain groups.
  if (first) group.attr("data-row", std::to_string(*first)).on_click([select_row, row = *first] { select_row(row); });
  return std::move(group).child(ui::Fragment{std::move(drawn)});
}

}  // namespace

double bar_height(std::uint64_t count, std::uint64_t highest, double full_height) {
  // A highest count of zero means every count is zero, and returning 0 avoids dividing by it.
  // Example: a count of 25 against a highest of 100 at a full height of 90 gives 90 × √0.25 = 45.
  if (highest == 0) return 0;
  return full_height * std::sqrt(static_cast<double>(count) / static_cast<double>(highest));
}

Node latency_chart(const std::string& name, const std::vector<session::Latency>& latencies,
                   const std::function<void(Row)>& select_row) {
  const std::vector<session::LatencyBin> bins = session::latency_histogram(latencies);
  // With no bins there is no chart at all.
  if (bins.empty()) return ui::nothing();
  std::uint64_t highest = 0;
  for (const session::LatencyBin& bin : bins) highest = std::max<std::uint64_t>(highest, bin.count);
  // All bins share the width equally: 30 bins over 300 units are 10 units each.
  const double step = LATENCY_WIDTH / static_cast<double>(bins.size());
  std::vector<Node> parts;
  for (std::size_t i = 0; i < bins.size(); ++i) {
    const session::LatencyBin& bin = bins[i];
    const double x = step * static_cast<double>(i);
    // A bin without high_ns is the open last one and reads "from" its low edge.
    std::string range = bin.high_ns ? duration(bin.low_ns) + " to " + duration(*bin.high_ns)
                                    : "from " + duration(bin.low_ns);
    // A bin starting at zero reads "below" its upper edge rather than "0 ns to …".
    if (bin.low_ns == 0) range = "below " + duration(*bin.high_ns);
    const double height = bar_height(bin.count, highest, LATENCY_HEIGHT);
    std::vector<Node> drawn;
    // An empty bin draws no bar but still gets a tooltip and a hit area through bar. The 1-unit
    // inset on each side leaves a 2-unit gap between neighbours.
    if (bin.count > 0) drawn.push_back(rect("chart-bar", x + 1, LATENCY_HEIGHT - height, step - 2, height));
    parts.push_back(bar("latency-bin", bin.first_from, select_row,
                        range + ": " + format::with_thousands(bin.count), x, step, LATENCY_HEIGHT, std::move(drawn)));
    // The decades people read latencies by.
    if (bin.low_ns == 1'000 || bin.low_ns == 1'000'000 || bin.low_ns == 1'000'000'000) {
      // The label sits 3 units above the bottom of the axis strip.
      parts.push_back(axis_label(x, LATENCY_HEIGHT + AXIS - 3, "start", duration(bin.low_ns)));
    }
  }
  return el("div").cls("session-chart").children(
      el("div").cls("session-chart-name").text(name + " latency (\u221a count)"),
      chart("latency-chart", LATENCY_WIDTH, LATENCY_HEIGHT, name + " latency histogram", std::move(parts)));
}

Node rate_chart(const session::MessageRate& rate, const std::function<void(Row)>& select_row) {
  // With no buckets there is no chart.
  if (rate.buckets.empty()) return ui::nothing();
  std::uint64_t highest = 0;
  // The scale uses totals, because the bar stacks both kinds.
  for (const session::RateBucket& bucket : rate.buckets) highest = std::max(highest, bucket.total());
  const double step = RATE_WIDTH / static_cast<double>(rate.buckets.size());
  std::vector<Node> parts;
  for (std::size_t i = 0; i < rate.buckets.size(); ++i) {
    const session::RateBucket& bucket = rate.buckets[i];
    // Empty buckets are skipped entirely, with no hit area, unlike empty latency bins.
    if (bucket.total() == 0) continue;
    const double x = step * static_cast<double>(i);
    const double height = bar_height(bucket.total(), highest, RATE_HEIGHT);
    // The application part is its share of the bar: a bar 60 high with 30 application messages out
    // of 40 gets 45 at the bottom and 15 of session messages above.
    const double application = height * static_cast<double>(bucket.application) / static_cast<double>(bucket.total());
    std::vector<Node> drawn;
    drawn.push_back(rect("rate-application", x, RATE_HEIGHT - application, step, application));
    drawn.push_back(rect("rate-session", x, RATE_HEIGHT - height, step, height - application));
    parts.push_back(bar("rate-bucket", bucket.first_row, select_row,
                        time_of_day(bucket.start_ns) + ": " + format::with_thousands(bucket.application) +
                            " application, " + format::with_thousands(bucket.session) + " session",
                        x, step, RATE_HEIGHT, std::move(drawn)));
  }
  // The right-hand label is the end of the last bucket: its start plus the bucket width.
  const std::int64_t end = rate.buckets.back().start_ns + rate.width_ns;
  parts.push_back(axis_label(0, RATE_HEIGHT + AXIS - 3, "start", time_of_day(rate.buckets.front().start_ns)));
  parts.push_back(axis_label(RATE_WIDTH, RATE_HEIGHT + AXIS - 3, "end", time_of_day(end)));
  return el("div").cls("session-chart session-rate").children(
      el("div").cls("session-chart-name").children(
          el("span").text("Messages over time (\u221a count): "), el("span").cls("rate-key-application").text("application"),
          el("span").text(" / "), el("span").cls("rate-key-session").text("session")),
      chart("rate-chart", RATE_WIDTH, RATE_HEIGHT, "Messages over time", std::move(parts)));
}

}  // namespace tagwright::components::session_view
