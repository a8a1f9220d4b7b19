/*
 * Translates between the host's edit batches and the page's messages. batch_to_json turns each
 * Edit into a JSON array whose first element names the operation, inside an object that also
 * carries the batch's seq. parse_page_message takes one message text from the page: a text
 * starting with "chunk:" is a paste piece in a colon-separated form, and anything else is parsed
 * as a JSON object, dispatched on its "type" and checked member by member. A missing member, a
 * wrong JSON type or a non-finite number turns the whole message into nullopt rather than a
 * partial message, and bad input never throws.
 */
#include "ui/protocol.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "ui/overloaded.h"

namespace tagwright::ui {

namespace {

using nlohmann::json;

using detail::Overloaded;

// Paste pieces arrive as this prefix and colon-separated fields rather than JSON, and are
// recognised by it before any JSON parsing.
constexpr std::string_view CHUNK_PREFIX = "chunk:";

// ["listen", id, event]; a paste listener also carries the length from which it takes over, a
// key listener the keys it takes.
json listen_to_json(const edit::Listen& e) {
  // For example, a paste listener with min_length 4096 on node 7 becomes
  // ["listen",7,"paste",4096]; every other event gets the three-element form.
  if (e.event == EventType::paste) {
    return json::array({"listen", e.id, std::string(event_name(e.event)), e.min_length});
  }
  if (e.event == EventType::keydown) {
    return json::array({"listen", e.id, std::string(event_name(e.event)), e.keys});
  }
  return json::array({"listen", e.id, std::string(event_name(e.event))});
}

json op_to_json(const Edit& edit) {
  return std::visit(
      Overloaded{
          [](const edit::CreateElement& e) {
            // The fourth element appears only for SVG elements, so an element in the default
            // namespace stays a three-element array.
            return e.ns == edit::ElementNamespace::svg ? json::array({"element", e.id, e.tag, "svg"})
                                                       : json::array({"element", e.id, e.tag});
          },
          [](const edit::CreateText& e) { return json::array({"text", e.id, e.content}); },
          [](const edit::SetAttr& e) { return json::array({"set_attr", e.id, e.name, e.value}); },
          [](const edit::RemoveAttr& e) { return json::array({"remove_attr", e.id, e.name}); },
          [](const edit::SetText& e) { return json::array({"set_text", e.id, e.content}); },
          [](const edit::SetValue& e) { return json::array({"set_prop", e.id, "value", e.value}); },
          [](const edit::SetChecked& e) {
            // SetValue and SetChecked share one operation, "set_prop", told apart by the property
            // name in the third element.
            return json::array({"set_prop", e.id, "checked", e.checked});
          },
          [](const edit::SetHeight& e) { return json::array({"set_height", e.id, e.px}); },
          [](const edit::Insert& e) {
            // Without a `before` node the last element is JSON null.
            return json::array({"insert", e.parent, e.id,
                                e.before ? json(*e.before) : json(nullptr)});
          },
          [](const edit::Remove& e) { return json::array({"remove", e.id}); },
          [](const edit::Listen& e) { return listen_to_json(e); },
          [](const edit::Unlisten& e) {
            return json::array({"unlisten", e.id, std::string(event_name(e.event))});
          },
          [](const edit::ListRows& e) { return json::array({"rows", e.container, e.first}); },
          [](const edit::ScrollToRow& e) {
            // Any placement other than top is sent as "nearest".
            return json::array({"scroll_to_row", e.container, e.row, e.offset,
                                e.place == edit::ScrollToRow::Place::top ? "top" : "nearest", e.answers_report});
          },
          [](const edit::Focus& e) { return json::array({"focus", e.id}); },
      },
      edit);
}

// A member that must be there with the given JSON type; null when it is not.
const json* member(const json& object, const char* name, json::value_t type) {
  const auto it = object.find(name);
  if (it == object.end()) return nullptr;
  // Any JSON number passes as a float, integers included, since get<double> converts them.
  if (type == json::value_t::number_float) return it->is_number() ? &*it : nullptr;
  if (type == json::value_t::number_unsigned) {
    // Only non-negative integers pass: nlohmann parses a negative integer as number_integer and a
    // fractional one as number_float, so both are refused here.
    return it->is_number_unsigned() ? &*it : nullptr;
  }
  return it->type() == type ? &*it : nullptr;
}

std::optional<double> finite_number(const json& object, const char* name) {
  const json* value = member(object, name, json::value_t::number_float);
  if (value == nullptr) return std::nullopt;
  const double number = value->get<double>();
  // NaN and infinities are refused, so every double taken from a message is finite.
  if (!std::isfinite(number)) return std::nullopt;
  return number;
}

// scroll {id, n, top, height, width, first, heights: [...], at: "row" | "top_spacer" | "bottom_spacer",
// row, offset, fraction, at_end}
std::optional<ScrollReport> scroll_report(const json& object) {
  ScrollReport report;
  const auto top = finite_number(object, "top");
  const auto height = finite_number(object, "height");
  const auto width = finite_number(object, "width");
  const json* first = member(object, "first", json::value_t::number_unsigned);
  const json* heights = member(object, "heights", json::value_t::array);
  const json* at = member(object, "at", json::value_t::string);
  const json* at_end = member(object, "at_end", json::value_t::boolean);
  // These members are required whatever `at` says; row, offset and fraction are checked later,
  // only for the position that needs them.
  if (!top || !height || !width || first == nullptr || heights == nullptr || at == nullptr ||
      at_end == nullptr) {
    return std::nullopt;
  }
  // A missing or non-unsigned "n" leaves number at 0, which the page's count never reaches,
  // instead of rejecting the report.
  if (const json* number = member(object, "n", json::value_t::number_unsigned)) report.number = number->get<std::uint64_t>();
  report.top = *top;
  report.viewport_height = *height;
  report.viewport_width = *width;
  report.first = first->get<std::uint64_t>();
  report.at_end = at_end->get<bool>();
  report.heights.reserve(heights->size());
  for (const json& h : *heights) {
    // One non-numeric or non-finite height rejects the whole report, not just that entry.
    if (!h.is_number() || !std::isfinite(h.get<double>())) return std::nullopt;
    report.heights.push_back(h.get<double>());
  }
  const std::string& where = at->get_ref<const std::string&>();
  if (where == "row") {
    const json* row = member(object, "row", json::value_t::number_unsigned);
    const auto offset = finite_number(object, "offset");
    if (row == nullptr || !offset) return std::nullopt;
    report.at = ScrollReport::At::row;
    report.row = row->get<std::uint64_t>();
    report.offset = *offset;
  } else if (where == "top_spacer" || where == "bottom_spacer") {
    const auto fraction = finite_number(object, "fraction");
    if (!fraction) return std::nullopt;
    report.at = where == "top_spacer" ? ScrollReport::At::top_spacer : ScrollReport::At::bottom_spacer;
    // A fraction outside [0, 1] is pulled to the nearer end, so 1.3 becomes 1.0.
    report.fraction = std::clamp(*fraction, 0.0, 1.0);
  } else {
    // Any other `at` string rejects the report.
    return std::nullopt;
  }
  return report;
}

// The messages of typing into a large value and of the end of a large paste: splice {id, start,
// removed, text}, paste_end {id}.
std::optional<PageMessage> text_message_from_json(const json& object, const std::string& name, NodeId id) {
  if (name == "splice") {
    const json* start = member(object, "start", json::value_t::number_unsigned);
    const json* removed = member(object, "removed", json::value_t::number_unsigned);
    const json* text = member(object, "text", json::value_t::string);
    if (start == nullptr || removed == nullptr || text == nullptr) return std::nullopt;
    return page_message::Splice{id, start->get<std::size_t>(), removed->get<std::size_t>(), text->get<std::string>()};
  }
  // Any other name, including one this parser does not know, yields nullopt.
  if (name == "paste_end") return page_message::PasteEnd{id};
  return std::nullopt;
}

std::optional<PageMessage> message_from_json(const json& object) {
  if (!object.is_object()) return std::nullopt;
  const json* type = member(object, "type", json::value_t::string);
  if (type == nullptr) return std::nullopt;
  const std::string& name = type->get_ref<const std::string&>();

  // Only ready and painted carry no node id; every later type needs an unsigned "id".
  if (name == "ready") return page_message::Ready{};
  if (name == "painted") {
    const json* seq = member(object, "seq", json::value_t::number_unsigned);
    if (seq == nullptr) return std::nullopt;
    return page_message::Painted{seq->get<std::uint64_t>()};
  }

  const json* id_member = member(object, "id", json::value_t::number_unsigned);
  if (id_member == nullptr) return std::nullopt;
  const NodeId id = id_member->get<NodeId>();
  if (name == "click") return page_message::Click{id};
  if (name == "contextmenu") return page_message::ContextMenu{id};
  if (name == "input") {
    const json* value = member(object, "value", json::value_t::string);
    if (value == nullptr) return std::nullopt;
    return page_message::Input{id, value->get<std::string>()};
  }
  if (name == "change") {
    const json* checked = member(object, "checked", json::value_t::boolean);
    if (checked == nullptr) return std::nullopt;
    return page_message::Change{id, checked->get<bool>()};
  }
  if (name == "scroll") {
    auto report = scroll_report(object);
    if (!report) return std::nullopt;
    return page_message::Scroll{id, std::move(*report)};
  }
  if (name == "keydown") {
    const json* key = member(object, "key", json::value_t::string);
    const json* page_rows = member(object, "page_rows", json::value_t::number_unsigned);
    if (key == nullptr || page_rows == nullptr) return std::nullopt;
    // A page_rows of 0 is raised to 1, keeping KeyDown's rule of at least one row.
    return page_message::KeyDown{id, key->get<std::string>(), std::max<std::uint64_t>(1, page_rows->get<std::uint64_t>())};
  }
  return text_message_from_json(object, name, id);
}

// The number at the start of `text` up to the next ':', which is consumed with it.
std::optional<std::size_t> take_number(std::string_view& text) {
  const std::size_t colon = text.find(':');
  // An empty field or one longer than 19 characters is refused; 19 decimal digits stay below 2^64,
  // so the loop below cannot overflow a 64-bit size_t.
  if (colon == 0 || colon == std::string_view::npos || colon > 19) return std::nullopt;
  std::size_t number = 0;
  for (const char c : text.substr(0, colon)) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  // The colon is consumed with the digits, so the next call starts at the next field.
  text.remove_prefix(colon + 1);
  return number;
}

// "chunk:<id>:<start>:<total>:<text>".
std::optional<PageMessage> paste_chunk_from_text(std::string_view text) {
  // Example: "chunk:12:0:5:hello" leaves "12:0:5:hello"; the three calls take 12, 0 and 5, and
  // "hello" remains as the text. The text keeps any colons of its own, since only three fields are
  // taken.
  text.remove_prefix(CHUNK_PREFIX.size());
  const auto id = take_number(text);
  const auto start = take_number(text);
  const auto total = take_number(text);
  // The text is taken as it is: whatever bytes it holds are parsed leniently, and any text shown
  // from it goes out through batch_to_json, which writes what is not UTF-8 as U+FFFD.
  if (!id || !start || !total) return std::nullopt;
  return page_message::PasteChunk{*id, *start, *total, std::string(text)};
}

}  // namespace

std::string batch_to_json(const EditBatch& batch) {
  json ops = json::array();
  for (const Edit& edit : batch.ops) ops.push_back(op_to_json(edit));
  const json object = {{"seq", batch.seq}, {"ops", std::move(ops)}};
  // Compact output with non-ASCII characters left as UTF-8; the replace handler writes invalid
  // UTF-8 as U+FFFD instead of throwing.
  return object.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<PageMessage> parse_page_message(std::string_view text) {
  // This check comes first, so a paste piece never goes through the JSON parser.
  if (text.starts_with(CHUNK_PREFIX)) return paste_chunk_from_text(text);
  // With exceptions off, malformed JSON comes back as a discarded value rather than throwing.
  const json object = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (object.is_discarded()) return std::nullopt;
  return message_from_json(object);
}

}  // namespace tagwright::ui
