#include "components/detail/detail_panel.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/common/grid_cell.h"
#include "components/common/reading_message.h"
#include "components/detail/group_rows.h"
#include "components/detail/received_line.h"
#include "format/raw_text.h"
#include "components/detail/shown_fields.h"
#include "components/detail/tag_badge_class.h"
#include "checks/message_checks.h"
#include "checks/message_dictionaries.h"
#include "dictionary/tags.h"
#include "format/shown_text.h"

namespace tagwright::components::detail {

namespace {

using common::badge_cell;
using common::clipped_cell;
using common::column_header;
using common::wrapping_cell;
using parser::FixField;
using parser::FixMessage;
using ui::el;
using ui::Node;

// For screen readers the header is row 1 of the grid and the shown fields follow from row 2.
Node column_headings() {
  return el("div").cls("tbl-header tbl-detail-row").attr("role", "row").attr("aria-rowindex", "1").children(
      column_header("Tag"), column_header("Tag Description"), column_header("Value"),
      column_header("Value Description"));
}

using ShowOrderLife = std::function<void(const std::string&)>;

// The button of a ClOrdID row that finds every message of the order's life.
Node order_life_button(std::string_view client_order_id, const ShowOrderLife& show_order_life) {
  return el("button")
      .cls("order-life-btn")
      .attr("title", "Find every message of this order, through its cancels and replaces")
      .on_click([show_order_life, id = std::string(client_order_id)] { show_order_life(id); })
      .text("Order's life");
}

using GoToRow = std::function<void(std::size_t)>;

// What a field row may offer besides its text: the ClOrdID's order life, the message's link.
struct RowActions {
  ShowOrderLife show_order_life;
  std::optional<FoundLink> link;
  GoToRow go_to_row;
};

// The link's button on the field that carries it, or, when the log lacks the message it names,
// a note that says so; both shown while the row is pointed at.
Node link_action(const FoundLink& link, const GoToRow& go_to_row) {
  if (!link.target) {
    return el("span").cls("link-missing").attr("title", "The message this field names is not in this log")
        .text("not in this log");
  }
  const bool rejected = link.link.kind == session::LinkKind::rejected_message;
  return el("button")
      .cls("go-to-btn")
      .attr("title", rejected ? "Select the message this reject refers to" : "Select the message of this number")
      .on_click([go_to_row, row = *link.target] { go_to_row(row); })
      .text(rejected ? "Go to rejected message" : "Go to");
}

// A row of the table; `row` is its position among the rows, `more_classes` its classes besides
// the table's own.
ui::Element table_row(std::size_t row, const std::string& more_classes = {}) {
  return el("div")
      .cls(more_classes.empty() ? "tbl-row tbl-detail-row" : "tbl-row tbl-detail-row " + more_classes)
      .attr("role", "row")
      .attr("aria-rowindex", std::to_string(row + 2));
}

// The button of a value too long to show whole: it puts the whole value on the clipboard, through
// the program rather than the page. `message` holds the value and is kept for the button's life.
Node copy_value_button(std::shared_ptr<const FixMessage> message, std::string_view value) {
  return el("button")
      .cls("copy-value-btn")
      .attr("title", "Copy the whole value, which is too long to show")
      .on_click([message = std::move(message), value] {
        if (message != nullptr) ui::copy_text(std::string(value));
      })
      .text("Copy value");
}

// `field` is one of `message`'s fields.
Node field_row(const std::shared_ptr<const FixMessage>& message, const FixField& field, std::size_t row,
               const RowActions& actions, const std::string& more_classes = {},
               std::string_view description_text = {}) {
  ui::Element description = wrapping_cell(description_text.empty() ? field.value_description : description_text);
  if (actions.show_order_life && field.tag == tags::CL_ORD_ID.text && !field.value.empty()) {
    description.child(order_life_button(field.value, actions.show_order_life));
  }
  if (actions.link && actions.go_to_row && field.tag == actions.link->link.tag) {
    description.child(link_action(*actions.link, actions.go_to_row));
  }
  format::ShownText shown_value = format::shown_text(field.value);
  const bool shortened = shown_value.shortened();
  ui::Element value = wrapping_cell(std::move(shown_value));
  if (shortened) value.child(copy_value_button(message, field.value));
  return table_row(row, more_classes)
      .children(clipped_cell(field.tag).cls("tag-num"), badge_cell(tag_badge_class(field.tag), field.tag_name),
                std::move(value), std::move(description));
}

// The message and the positions of the fields the table shows, shared by the rows, which are
// built after the render returns and again whenever the table's window moves.
struct ShownTable {
  std::shared_ptr<const FixMessage> message;
  std::vector<std::size_t> fields;
  RowActions actions;
};

Node table_of(std::size_t rows, std::function<Node(std::size_t)> build_row) {
  return el("div")
      .cls("table-wrap")
      .attr("role", "grid")
      .attr("aria-rowcount", std::to_string(rows + 1))
      .children(column_headings(), el("div").cls("tbl-body").windowed_rows(rows, std::move(build_row)));
}

Node field_table(std::shared_ptr<const FixMessage> message, bool skip_common_fields, const RowActions& actions) {
  std::vector<std::size_t> fields = shown_fields(message->fields, skip_common_fields);
  auto table = std::make_shared<const ShownTable>(ShownTable{std::move(message), std::move(fields), actions});
  return table_of(table->fields.size(), [table](std::size_t row) {
    return field_row(table->message, table->message->fields[table->fields[row]], row, table->actions);
  });
}

// Indentation classes stop here; deeper groups indent as much as this depth.
constexpr int DEEPEST_INDENTED_DEPTH = 6;

std::string depth_class(int depth) {
  return depth == 0 ? std::string() : "group-depth-" + std::to_string(std::min(depth, DEEPEST_INDENTED_DEPTH));
}

std::string joined_classes(std::string a, std::string_view b) {
  if (!a.empty() && !b.empty()) a.push_back(' ');
  return a.append(b);
}

// The message with the rows a richer vocabulary shows of it.
struct CheckedTable {
  std::shared_ptr<const FixMessage> message;
  checks::MessageChecks checks;
  std::vector<const dictionary::FixDictionary*> dictionaries;
  std::vector<CheckedRow> rows;
  RowActions actions;
};

Node checked_row(const CheckedTable& table, std::size_t row) {
  const CheckedRow& shown = table.rows[row];
  switch (shown.kind) {
    case CheckedRow::Kind::entry: {
      const checks::GroupPlace& place = table.checks.layout[shown.field];
      return table_row(row, joined_classes("group-entry", depth_class(shown.depth)))
          .children(el("span").cls("group-entry-label").attr("role", "gridcell").text(entry_text(place)),
                    wrapping_cell(place.lacks_delimiter ? LACKS_DELIMITER_TEXT : std::string_view()));
    }
    case CheckedRow::Kind::missing: {
      const std::string tag = std::to_string(shown.tag);
      return table_row(row, "missing-required check-failed")
          .children(clipped_cell(tag).cls("tag-num"),
                    badge_cell(tag_badge_class(tag), checks::find_field_name(table.dictionaries, shown.tag)),
                    wrapping_cell(""), wrapping_cell(MISSING_REQUIRED_TEXT));
    }
    case CheckedRow::Kind::field: break;
  }
  const std::string check = field_check_text(table.checks, shown.field);
  return field_row(table.message, table.message->fields[shown.field], row, table.actions,
                   joined_classes(depth_class(shown.depth), check.empty() ? "" : "check-failed"), check);
}

Node checked_table(std::shared_ptr<const FixMessage> message, const dictionary::Vocabulary& vocabulary,
                   bool skip_common_fields, const RowActions& actions) {
  auto dictionaries = checks::message_dictionaries(vocabulary, *message);
  checks::MessageChecks checks = checks::check_message(*message, dictionaries);
  std::vector<CheckedRow> rows = checked_rows(*message, checks, skip_common_fields);
  auto table = std::make_shared<const CheckedTable>(
      CheckedTable{std::move(message), std::move(checks), std::move(dictionaries), std::move(rows), actions});
  return table_of(table->rows.size(), [table](std::size_t row) { return checked_row(*table, row); });
}

// The view shows each value shortened to what a person reads (format::shown_raw_text); Copy puts
// the whole raw text of the message on the clipboard, built when it is pressed and handed to the
// clipboard by the program, never through the page.
Node raw_view(const std::shared_ptr<const FixMessage>& message, bool copied, const ui::Signal<bool>& copied_flag) {
  auto copy = [message, copied_flag] {
    ui::copy_text(format::raw_text(*message));
    copied_flag.set(true);
  };
  return el("div").cls("raw-text-wrap").children(
      el("div").cls("raw-text-toolbar").child(
          el("button").cls(copied ? "btn btn-copied" : "btn btn-copy").on_click(copy).text(copied ? "Copied!" : "Copy")),
      el("pre").cls("raw-text").text(format::shown_raw_text(*message)));
}

}  // namespace

Node render_detail_panel(const DetailPanelProps& props) {
  const ui::Signal<bool> show_raw = ui::use_signal(false);
  const ui::Signal<bool> copied = ui::use_signal(false);
  const bool raw = show_raw.get();
  const bool skip_common_fields = props.skip_common_fields.get();
  const FixMessage* message = props.message.get();

  Node header = el("div").cls("panel-header").children(
      el("h2").text("Detail"),
      el("div").cls("header-actions").child(
          el("label").cls("check-label").children(
              el("input")
                  .attr("type", "checkbox")
                  .checked(skip_common_fields)
                  .on_change([flag = props.skip_common_fields](bool checked) { flag.set(checked); }),
              " Skip common fields")));

  Node tabs = ui::when(
      message != nullptr,
      el("div").cls("view-tabs").children(
          el("button")
              .cls(raw ? "tab-btn" : "tab-btn tab-active")
              .on_click([show_raw] { show_raw.set(false); })
              .text("Table"),
          el("button")
              .cls(raw ? "tab-btn tab-active" : "tab-btn")
              .on_click([show_raw, copied] {
                show_raw.set(true);
                copied.set(false);
              })
              .text("Raw Text")));

  const RowActions actions{props.show_order_life, props.link, props.go_to_row};
  Node table_view = ui::nothing();
  const bool checked = props.vocabulary != nullptr && props.vocabulary->mode() != dictionary::DictionaryMode::built_in;
  if (!raw && message != nullptr && checked) {
    table_view = checked_table(props.message, *props.vocabulary, skip_common_fields, actions);
  } else if (!raw && message != nullptr) {
    table_view = field_table(props.message, skip_common_fields, actions);
  } else if (props.reading) {
    table_view = el("div").cls("empty-state reading-message").text(std::string(common::READING_MESSAGE));
  } else if (!raw) {
    table_view = el("div").cls("empty-state").text("Click a message in the timeline to view its fields.");
  }
  Node raw_text_view = raw && message != nullptr ? raw_view(props.message, copied.get(), copied) : ui::nothing();

  const std::string received = message != nullptr ? received_line(props.line_prefix) : std::string();
  Node received_view = ui::when(!received.empty(), el("div").cls("received-line").text(received));
  return el("div").cls("panel-detail").children(std::move(header), std::move(tabs), std::move(received_view),
                                                std::move(table_view), std::move(raw_text_view));
}

}  // namespace tagwright::components::detail
