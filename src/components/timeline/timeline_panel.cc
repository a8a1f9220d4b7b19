#include "components/timeline/timeline_panel.h"

#include <algorithm>
#include <memory>
#include <string>

#include "components/timeline/detail_summary.h"
#include "components/timeline/msg_type_badge_class.h"
#include "components/timeline/row_navigation.h"
#include "components/timeline/visible_rows.h"

namespace tagwright::components::timeline {

namespace {

using parser::FixMessage;
using ui::el;
using ui::Node;

Node column_headings() {
  return el("div").cls("tbl-header tbl-timeline-row").children(
      el("span").text("Time"), el("span").text("Sender"), el("span").text("Target"),
      el("span").text("Message"), el("span").text("Client order ID"), el("span").text("Detail"));
}

Node message_row(const FixMessage& message, std::size_t index, bool selected,
                 const ui::Signal<std::optional<std::size_t>>& selected_index) {
  return el("div")
      .cls(selected ? "tbl-row tbl-timeline-row row-selected" : "tbl-row tbl-timeline-row")
      .on_click([selected_index, index] { selected_index.set(index); })
      .children(el("span").cls("cell-time").text(std::string(message.time)),
                el("span").text(std::string(message.sender)),
                el("span").text(std::string(message.target)),
                el("span").child(el("span")
                                     .cls("badge " + std::string(msg_type_badge_class(message.msg_type)))
                                     .text(std::string(message.label))),
                el("span").text(std::string(message.client_order_id)),
                el("span").cls("cell-detail").text(detail_summary(message)));
}

// Where the selected message stands among the shown rows (`rows` ascending).
SelectionAt selection_at(const std::vector<std::size_t>& rows, std::optional<std::size_t> selected) {
  if (!selected) return {0, true};
  const auto it = std::lower_bound(rows.begin(), rows.end(), *selected);
  return {static_cast<std::size_t>(it - rows.begin()), it == rows.end() || *it != *selected};
}

}  // namespace

Node render_timeline_panel(const TimelinePanelProps& props) {
  const bool skip_heartbeats = props.skip_heartbeats.get();
  const std::vector<FixMessage>& messages = props.messages.get();
  // The rows are built after this render returns, and again whenever the list's window moves, so
  // they hold what they need by value: the handles and the shown positions. The positions are
  // kept until the list or the filter changes: a click on a row of millions renders the panel
  // again and must not walk the whole list for it.
  const auto rows = ui::use_memo(std::pair(props.messages.version(), skip_heartbeats), [&] {
    return std::make_shared<const std::vector<std::size_t>>(visible_rows(messages, skip_heartbeats));
  });
  const std::optional<std::size_t> selected = props.selected_index.get();

  auto build_row = [messages = props.messages, selected_index = props.selected_index, rows,
                    selected](std::size_t row) {
    const std::size_t index = (*rows)[row];
    return message_row(messages.get()[index], index, selected == index, selected_index);
  };

  return el("div").cls("panel-timeline").children(
      el("div").cls("panel-header").children(
          el("h2").text("Timeline"),
          el("label").cls("check-label").children(
              el("input")
                  .attr("type", "checkbox")
                  .checked(skip_heartbeats)
                  .on_change([flag = props.skip_heartbeats](bool checked) { flag.set(checked); }),
              " Skip heartbeats")),
      el("div").cls("table-wrap").attr("tabindex", "0").on_key([rows, selected_index = props.selected_index](const ui::KeyPress& key) {
        // The selection as it stands now: keys pressed faster than frames each move it on.
        const auto target =
            navigate_rows(key.key, selection_at(*rows, selected_index.get()), rows->size(), key.page_rows);
        if (!target) return;
        selected_index.set((*rows)[*target]);
        key.show_row(*target);
      }).children(
          column_headings(),
          el("div")
              .cls("tbl-body")
              .windowed_rows(rows->size(), build_row)
              .child(ui::when(rows->empty(), el("div").cls("empty-state").text("No messages parsed yet.")))));
}

}  // namespace tagwright::components::timeline
