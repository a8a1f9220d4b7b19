#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "app/app_state.h"
#include "components/detail/detail_panel.h"
#include "parser/fix_message.h"

namespace tagwright::app {

// A hook for App: where the selected message's link leads (session/message_links.h). The search
// runs off the UI thread, as long as the log asks (the whole log for a late reject in a large
// file); until its answer is in, and for a message without a link, none. Selecting another message
// drops the search under way.
std::optional<components::detail::FoundLink> use_selected_link(const AppState& state,
                                                               const std::shared_ptr<const parser::FixMessage>& message);

// The link's button: selects the message at `row` and brings it into view.
void go_to_row(const AppState& state, std::size_t row);

}  // namespace tagwright::app
