/*
 * Finds, off the UI thread, where the selected message's link leads. use_selected_link runs
 * look_up each time the message or the selected row changes. look_up clears the old answer and
 * starts a background search, which posts its result back. A shared counter, raised for each
 * lookup, lets an older search stop early and lets a late result be dropped.
 */
#include "app/selected_link.h"

#include <atomic>
#include <cstdint>
#include <utility>

#include "session/message_links.h"
#include "ui/background.h"

namespace tagwright::app {

namespace {

using components::detail::FoundLink;

// The last answer, and the message it is for: an answer for a message no longer selected shows
// nothing.
struct LinkAnswer {
  std::shared_ptr<const parser::FixMessage> message;
  std::optional<FoundLink> link;
};

// Counts the lookups begun: a search whose number is no longer the last one stops.
using Asked = std::shared_ptr<std::atomic<std::uint64_t>>;

void look_up(const AppState& state, const std::shared_ptr<const parser::FixMessage>& message,
             const ui::Signal<LinkAnswer>& answer, const Asked& asked) {
  // Raised before any early return, so a search still running for an earlier message sees a
  // different number and stops, even when this message turns out to have no link.
  const std::uint64_t lookup = ++*asked;
  if (answer.peek().link) answer.set(LinkAnswer{});
  const std::optional<std::size_t> row = state.selected_index.peek();
  if (message == nullptr || !row) return;
  const std::optional<session::MessageLink> link = session::message_link(session::facts_of(*message));
  if (!link) return;
  ui::run_in_background([rows = state.messages.peek(), row = *row, message, link = *link, answer, asked,
                         lookup](ui::BackgroundJob& job) {
    const auto stopped = [&] { return job.cancelled() || asked->load() != lookup; };
    const session::LinkRows link_rows{rows.size(), [&rows](session::Row at) { return rows.message(at); }};
    const std::optional<session::Row> target = session::link_target(link_rows, row, stopped);
    if (stopped()) return;
    job.post([message, link, target, answer, asked, lookup] {
      // Checked again on the UI thread, because a newer lookup may have begun between the post and
      // this run.
      if (asked->load() != lookup) return;
      answer.set(LinkAnswer{message, FoundLink{link, target ? std::optional<std::size_t>(*target) : std::nullopt}});
    });
  });
}

}  // namespace

std::optional<FoundLink> use_selected_link(const AppState& state,
                                           const std::shared_ptr<const parser::FixMessage>& message) {
  const ui::Signal<LinkAnswer> answer = ui::use_signal(LinkAnswer{});
  const ui::Signal<Asked> asked = ui::use_signal(std::make_shared<std::atomic<std::uint64_t>>(0));
  ui::use_effect(std::pair(message, state.selected_index.peek()),
                 [state, message, answer, asked = asked.peek()] { look_up(state, message, answer, asked); });
  const LinkAnswer& shown = answer.get();
  // An answer still held for the previous message stays hidden until the new message's own answer
  // comes in.
  return message != nullptr && shown.message == message ? shown.link : std::nullopt;
}

void go_to_row(const AppState& state, std::size_t row) {
  state.selected_index.set(row);
  state.reveal_selection.update([](std::uint64_t& request) { ++request; });
}

}  // namespace tagwright::app
