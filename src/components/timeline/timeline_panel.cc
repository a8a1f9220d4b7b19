#include "components/timeline/timeline_panel.h"

#include <algorithm>
#include <memory>
#include <tuple>
#include <string>

#include "components/common/grid_cell.h"
#include "components/common/reading_message.h"
#include "components/timeline/row_summary.h"
#include "components/timeline/growing_visible_rows.h"
#include "components/timeline/msg_type_badge_class.h"
#include "components/timeline/row_navigation.h"
#include "components/timeline/skipped_types.h"
#include "log_lines/line_prefix.h"

namespace tagwright::components::timeline {

namespace {

using common::badge_cell;
using common::cell_with_tooltip;
using common::clipped_cell;
using common::column_header;
using common::wrapping_cell;
using parser::FixMessage;
using ui::el;
using ui::Node;

// For screen readers the header is row 1 of the grid and the shown messages follow from row 2.
Node column_headings() {
  return el("div").cls("tbl-header tbl-timeline-row").attr("role", "row").attr("aria-rowindex", "1").children(
      column_header("Time"), column_header("Sender"), column_header("Target"), column_header("Message"),
      column_header("Client order ID"), column_header("Detail"));
}

// The Time cell: the receive time of day that the row's line prefix gives, with its SendingTime as
// the tooltip; without one, the SendingTime.
Node time_cell(const FixMessage& message, std::string_view line_prefix) {
  const log_lines::LinePrefix prefix = log_lines::read_line_prefix(line_prefix);
  const std::string_view received = log_lines::received_time_of_day(prefix.received);
  if (received.empty()) return clipped_cell(message.time).cls("cell-time");
  return cell_with_tooltip(received, "SendingTime " + std::string(message.time)).cls("cell-time cell-received");
}

// `row` is the row's position among the shown rows; `index` the message's in the whole list;
// `message` null while a long message is being read: its cells are empty (no badge) but the last,
// which says so. `line_prefix`: the row's, when the log is read by lines.
Node message_row(const FixMessage* message, std::string_view line_prefix, std::size_t row, std::size_t index,
                 bool selected, const ui::Signal<std::optional<std::size_t>>& selected_index) {
  const auto select = [selected_index, index] { selected_index.set(index); };
  // A right click selects the row too, before the menu opens, so that what the menu does (Copy as
  // FIX) applies to the row clicked, as a file manager's menu applies to the file clicked.
  ui::Element shown = el("div")
                          .cls(selected ? "tbl-row tbl-timeline-row row-selected" : "tbl-row tbl-timeline-row")
                          .attr("role", "row")
                          .attr("aria-rowindex", std::to_string(row + 2))
                          .attr("aria-selected", selected ? "true" : "false")
                          .on_click(select)
                          .on_context_menu(select);
  if (message == nullptr) {
    return shown.children(clipped_cell({}).cls("cell-time"), clipped_cell({}), clipped_cell({}), clipped_cell({}),
                          wrapping_cell(std::string_view()),
                          wrapping_cell(common::READING_MESSAGE, "cell-detail"));
  }
  return shown.children(time_cell(*message, line_prefix), clipped_cell(message->sender),
                        clipped_cell(message->target), badge_cell(msg_type_badge_class(message->msg_type), message->label),
                        wrapping_cell(message->client_order_id), wrapping_cell(row_summary(*message), "cell-detail"));
}

// The messages the rows show, in order: all of them (no list of positions is built for a log of
// millions), or the positions the filter leaves.
struct ShownRows {
  std::size_t count = 0;
  bool filtered = false;
  ShownPositions positions;

  std::size_t message(std::size_t row) const { return filtered ? positions[row] : row; }

  // Where the selected message stands among the shown rows.
  SelectionAt selection_at(std::optional<std::size_t> selected) const {
    if (!selected) return {0, true};
    if (!filtered) return {std::min(*selected, count), *selected >= count};
    const std::size_t row = positions.lower_bound(*selected);
    return {row, row == positions.size() || positions[row] != *selected};
  }
};

// The rows the filters leave: the positions listed in `only` when given, less the heartbeats when
// skipped. `kept` is what the heartbeat filter read of the list before, let go when not needed.
std::shared_ptr<const ShownRows> shown_rows(const logstore::LogRows& messages, bool skip_heartbeats,
                                            const std::shared_ptr<const std::vector<std::size_t>>& only,
                                            GrowingVisibleRows& kept) {
  if (only || !skip_heartbeats) kept = GrowingVisibleRows();
  if (only) {
    std::vector<std::size_t> positions;
    positions.reserve(only->size());
    for (std::size_t i : *only) {
      if (i < messages.size() && !(skip_heartbeats && is_skipped_msg_type(messages.msg_type(i)))) {
        positions.push_back(i);
      }
    }
    const std::size_t count = positions.size();
    return std::make_shared<const ShownRows>(ShownRows{count, true, {nullptr, 0, std::move(positions)}});
  }
  if (!skip_heartbeats) return std::make_shared<const ShownRows>(ShownRows{messages.size(), false, {}});
  ShownPositions positions = kept.update(messages);
  const std::size_t count = positions.size();
  return std::make_shared<const ShownRows>(ShownRows{count, true, std::move(positions)});
}

// The panel's title and its " Skip heartbeats" switch.
Node panel_header(const ui::Signal<bool>& skip_heartbeats, bool skipping) {
  return el("div").cls("panel-header").children(
      el("h2").text("Timeline"),
      el("label").cls("check-label").children(
          el("input")
              .attr("type", "checkbox")
              .checked(skipping)
              .on_change([flag = skip_heartbeats](bool checked) { flag.set(checked); }),
          " Skip heartbeats"));
}

}  // namespace

Node render_timeline_panel(const TimelinePanelProps& props) {
  const bool skip_heartbeats = props.skip_heartbeats.get();
  const logstore::LogRows& messages = props.messages.get();
  // The rows are built after this render returns, and again whenever the list's window moves, so
  // they hold what they need by value: the handles and the shown positions. The positions are
  // kept until the list or the filter changes: a click on a row of millions renders the panel
  // again and must not walk the whole list for it.
  const std::shared_ptr<const std::vector<std::size_t>> only =
      props.only_rows ? props.only_rows->get() : nullptr;
  // What the heartbeat filter read of the list: a followed log that grew has its new rows read,
  // not the millions before them again.
  const std::shared_ptr<GrowingVisibleRows>& kept =
      ui::use_memo(0, [] { return std::make_shared<GrowingVisibleRows>(); });
  const auto rows = ui::use_memo(std::tuple(props.messages.version(), skip_heartbeats, only),
                                 [&] { return shown_rows(messages, skip_heartbeats, only, *kept); });
  const std::optional<std::size_t> selected = props.selected_index.get();
  // Where the selected row is, for a request to bring it into view; a hidden one is not shown.
  const std::uint64_t reveal = props.reveal_selection ? props.reveal_selection->get() : 0;
  const SelectionAt selected_at = rows->selection_at(selected);

  auto build_row = [messages = props.messages, read = props.read_message, selected_index = props.selected_index, rows,
                    selected](std::size_t row) {
    const std::size_t index = rows->message(row);
    const std::shared_ptr<const FixMessage> message = read ? read(index) : messages.get().message(index);
    const std::string line_prefix = messages.get().line_prefix(index);
    return message_row(message.get(), line_prefix, row, index, selected == index, selected_index);
  };

  return el("div").cls("panel-timeline").children(
      panel_header(props.skip_heartbeats, skip_heartbeats),
      // One grid for screen readers, counting the rows a windowed list leaves out of the page,
      // and focusable so that the keyboard can reach it.
      el("div")
          .cls("table-wrap")
          .attr("role", "grid")
          .attr("aria-rowcount", std::to_string(rows->count + 1))
          .attr("tabindex", "0")
          .show_row(selected_at.hidden ? 0 : reveal, selected_at.row)
          .on_key([rows, selected_index = props.selected_index](const ui::KeyPress& key) {
            // The selection as it stands now: keys pressed faster than frames each move it on.
            const auto target =
                navigate_rows(key.key, rows->selection_at(selected_index.get()), rows->count, key.page_rows);
            if (!target) return;
            selected_index.set(rows->message(*target));
            key.show_row(*target);
          })
          .children(
              column_headings(),
              el("div")
                  .cls("tbl-body")
                  .windowed_rows(rows->count, build_row)
                  .child(ui::when(rows->count == 0, el("div").cls("empty-state").text("No messages parsed yet.")))));
}

}  // namespace tagwright::components::timeline
