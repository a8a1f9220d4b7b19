#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "logstore/log_rows.h"
#include "parser/fix_message.h"
#include "ui/ui.h"

namespace tagwright::components::timeline {

// The three values the timeline shows and changes, all owned by the main view and handed down as
// handles: the panel reads the list and both values while rendering and writes the selection (row
// click) and the flag (checkbox) itself. Props are equal when the handles name the same values.
struct TimelinePanelProps {
  // The rows; a source that grows is written again (its version moves) when it has grown.
  ui::Signal<logstore::LogRows> messages;
  // A position in the full list, whatever the filter hides; none when nothing is selected.
  ui::Signal<std::optional<std::size_t>> selected_index;
  ui::Signal<bool> skip_heartbeats;
  // When given and not null: the only messages the rows show (positions, ascending), as a search
  // found them; the heartbeat filter applies on top.
  std::optional<ui::Signal<std::shared_ptr<const std::vector<std::size_t>>>> only_rows{};
  // When given: each change brings the selected message's row into view.
  std::optional<ui::Signal<std::uint64_t>> reveal_selection{};
  // When given: how a row's message is read, null while a long one is read elsewhere (the row
  // then says it is being read). The same function for the life of the panel: props compare only
  // whether there is one. Else the rows' own message().
  std::function<std::shared_ptr<const parser::FixMessage>(std::size_t index)> read_message{};

  friend bool operator==(const TimelinePanelProps& a, const TimelinePanelProps& b) {
    return a.messages == b.messages && a.selected_index == b.selected_index &&
           a.skip_heartbeats == b.skip_heartbeats && a.only_rows == b.only_rows &&
           a.reveal_selection == b.reveal_selection &&
           static_cast<bool>(a.read_message) == static_cast<bool>(b.read_message);
  }
};

// The left-hand panel: a table with one row per message (time, sender, target, a badge with the
// message's label coloured by its type, client order ID, a short detail), the " Skip heartbeats"
// checkbox, and "No messages parsed yet." when no row is shown. A row click selects its message, and
// so does a right click, before the right-click menu opens.
// Long lists put only the rows in and near view into the page; short ones are rendered whole.
ui::Node render_timeline_panel(const TimelinePanelProps& props);

inline constexpr ui::Component<TimelinePanelProps> timeline_panel{
    "Tagwright::components::timeline::timeline_panel", render_timeline_panel};

}  // namespace tagwright::components::timeline
