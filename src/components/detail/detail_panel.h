#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "dictionary/vocabulary.h"
#include "parser/fix_message.h"
#include "session/message_links.h"
#include "ui/ui.h"

namespace tagwright::components::detail {

// Where the selected message's link leads (session/message_links.h), once that is known: the row
// of the message it names, or none when the log does not hold it.
struct FoundLink {
  session::MessageLink link;
  std::optional<std::size_t> target;
  friend bool operator==(const FoundLink&, const FoundLink&) = default;
};

// The selected message, shared with the list it belongs to (null when nothing is selected), and
// the handle of the main view's " Skip common fields" flag, which the panel's checkbox reads and
// writes. Props are equal when they hold the same record (the same pointer: records never change,
// and comparing a message of thousands of fields would cost more than the render it saves) and
// the handles name the same value.
struct DetailPanelProps {
  std::shared_ptr<const parser::FixMessage> message;
  // A message is selected whose text is long and still being read (`message` is null meanwhile):
  // the panel says so instead of asking for a click.
  bool reading = false;
  ui::Signal<bool> skip_common_fields;
  // When given, the ClOrdID row offers the order's whole life: a button that calls this with the
  // ClOrdID. The same function for the life of the panel: props compare only whether there is one.
  std::function<void(const std::string& client_order_id)> show_order_life{};
  // The selected message's link once its target is known: the row of the field that carries it
  // offers a button that calls go_to_row with the target ("Go to rejected message", "Go to"), or
  // says "not in this log". Until then, or without go_to_row, the row offers nothing. The same
  // function for the life of the panel.
  std::optional<FoundLink> link{};
  std::function<void(std::size_t row)> go_to_row{};
  // The vocabulary that names the message's fields. A richer one (standard dictionaries, the
  // user's files) also lays out repeating groups and shows checks; none, or the built-in one,
  // shows the fields as they are. Vocabularies live for the whole program.
  const dictionary::Vocabulary* vocabulary = nullptr;
  // The message's line prefix when the log is read by lines (its receive time and direction,
  // shown above the fields); empty otherwise.
  std::string line_prefix{};

  friend bool operator==(const DetailPanelProps& a, const DetailPanelProps& b) {
    return a.message == b.message && a.reading == b.reading && a.skip_common_fields == b.skip_common_fields &&
           static_cast<bool>(a.show_order_life) == static_cast<bool>(b.show_order_life) && a.link == b.link &&
           static_cast<bool>(a.go_to_row) == static_cast<bool>(b.go_to_row) && a.vocabulary == b.vocabulary &&
           a.line_prefix == b.line_prefix;
  }
};

// The right-hand panel: the selected message as a table of its fields (tag, tag name badge,
// value, value description), filtered by " Skip common fields", or as raw text with a "Copy"
// button that puts the message's raw text on the clipboard. A value longer than
// format::SHOWN_CHARACTERS characters shows only its start in both views (format/shown_text.h);
// its table row has a "Copy value" button that copies it whole, and Copy copies it whole.
// "Table" and "Raw Text" switch views; the choice (`show_raw`) and whether Copy was pressed
// (`copied`) are the panel's own state and survive changes of the message. Messages with
// thousands of fields put only the rows in and near view into the page. With a richer vocabulary
// the table shows groups and checks (group_rows.h).
ui::Node render_detail_panel(const DetailPanelProps& props);

inline constexpr ui::Component<DetailPanelProps> detail_panel{
    "Tagwright::components::detail::detail_panel", render_detail_panel};

}  // namespace tagwright::components::detail
