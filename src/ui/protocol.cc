#include "ui/protocol.h"

#include <cmath>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "ui/overloaded.h"

namespace tagwright::ui {

namespace {

using nlohmann::json;

using detail::Overloaded;

constexpr std::string_view kChunkPrefix = "chunk:";

// ["listen", id, event]; a paste listener also carries the length from which it takes over.
json listen_to_json(const edit::Listen& e) {
  if (e.event == EventType::paste) {
    return json::array({"listen", e.id, std::string(event_name(e.event)), e.min_length});
  }
  return json::array({"listen", e.id, std::string(event_name(e.event))});
}

json op_to_json(const Edit& edit) {
  return std::visit(
      Overloaded{
          [](const edit::CreateElement& e) { return json::array({"element", e.id, e.tag}); },
          [](const edit::CreateText& e) { return json::array({"text", e.id, e.content}); },
          [](const edit::SetAttr& e) { return json::array({"set_attr", e.id, e.name, e.value}); },
          [](const edit::RemoveAttr& e) { return json::array({"remove_attr", e.id, e.name}); },
          [](const edit::SetText& e) { return json::array({"set_text", e.id, e.content}); },
          [](const edit::SetValue& e) { return json::array({"set_prop", e.id, "value", e.value}); },
          [](const edit::SetChecked& e) {
            return json::array({"set_prop", e.id, "checked", e.checked});
          },
          [](const edit::SetHeight& e) { return json::array({"set_height", e.id, e.px}); },
          [](const edit::Insert& e) {
            return json::array({"insert", e.parent, e.id,
                                e.before ? json(*e.before) : json(nullptr)});
          },
          [](const edit::Remove& e) { return json::array({"remove", e.id}); },
          [](const edit::Listen& e) { return listen_to_json(e); },
          [](const edit::Unlisten& e) {
            return json::array({"unlisten", e.id, std::string(event_name(e.event))});
          },
      },
      edit);
}

// A member that must be there with the given JSON type; null when it is not.
const json* member(const json& object, const char* name, json::value_t type) {
  const auto it = object.find(name);
  if (it == object.end()) return nullptr;
  if (type == json::value_t::number_float) return it->is_number() ? &*it : nullptr;
  if (type == json::value_t::number_unsigned) {
    return it->is_number_unsigned() ? &*it : nullptr;
  }
  return it->type() == type ? &*it : nullptr;
}

std::optional<double> finite_number(const json& object, const char* name) {
  const json* value = member(object, name, json::value_t::number_float);
  if (value == nullptr) return std::nullopt;
  const double number = value->get<double>();
  if (!std::isfinite(number)) return std::nullopt;
  return number;
}

// The messages of typing into a large value and of the end of a large paste: splice {id, start,
// removed, text}, paste_end {id}. `message` already holds the id.
std::optional<PageMessage> text_message_from_json(const json& object, const std::string& name,
                                                  PageMessage message) {
  if (name == "splice") {
    const json* start = member(object, "start", json::value_t::number_unsigned);
    const json* removed = member(object, "removed", json::value_t::number_unsigned);
    const json* text = member(object, "text", json::value_t::string);
    if (start == nullptr || removed == nullptr || text == nullptr) return std::nullopt;
    message.type = PageMessage::Type::splice;
    message.start = start->get<std::size_t>();
    message.removed = removed->get<std::size_t>();
    message.value = text->get<std::string>();
    return message;
  }
  if (name == "paste_end") {
    message.type = PageMessage::Type::paste_end;
    return message;
  }
  return std::nullopt;
}

std::optional<PageMessage> message_from_json(const json& object) {
  if (!object.is_object()) return std::nullopt;
  const json* type = member(object, "type", json::value_t::string);
  if (type == nullptr) return std::nullopt;
  const std::string& name = type->get_ref<const std::string&>();

  PageMessage message;
  if (name == "ready") {
    message.type = PageMessage::Type::ready;
    return message;
  }
  if (name == "painted") {
    const json* seq = member(object, "seq", json::value_t::number_unsigned);
    if (seq == nullptr) return std::nullopt;
    message.type = PageMessage::Type::painted;
    message.seq = seq->get<std::uint64_t>();
    return message;
  }

  const json* id = member(object, "id", json::value_t::number_unsigned);
  if (id == nullptr) return std::nullopt;
  message.id = id->get<NodeId>();
  if (name == "click") {
    message.type = PageMessage::Type::click;
    return message;
  }
  if (name == "input") {
    const json* value = member(object, "value", json::value_t::string);
    if (value == nullptr) return std::nullopt;
    message.type = PageMessage::Type::input;
    message.value = value->get<std::string>();
    return message;
  }
  if (name == "change") {
    const json* checked = member(object, "checked", json::value_t::boolean);
    if (checked == nullptr) return std::nullopt;
    message.type = PageMessage::Type::change;
    message.checked = checked->get<bool>();
    return message;
  }
  if (name == "scroll") {
    const auto top = finite_number(object, "top");
    const auto height = finite_number(object, "height");
    const auto row_height = finite_number(object, "row_height");
    if (!top || !height || !row_height) return std::nullopt;
    message.type = PageMessage::Type::scroll;
    message.top = *top;
    message.height = *height;
    message.row_height = *row_height;
    return message;
  }
  return text_message_from_json(object, name, std::move(message));
}

// The number at the start of `text` up to the next ':', which is consumed with it.
std::optional<std::size_t> take_number(std::string_view& text) {
  const std::size_t colon = text.find(':');
  if (colon == 0 || colon == std::string_view::npos || colon > 19) return std::nullopt;
  std::size_t number = 0;
  for (const char c : text.substr(0, colon)) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  text.remove_prefix(colon + 1);
  return number;
}

// "chunk:<id>:<start>:<total>:<text>".
std::optional<PageMessage> paste_chunk_from_text(std::string_view text) {
  text.remove_prefix(kChunkPrefix.size());
  const auto id = take_number(text);
  const auto start = take_number(text);
  const auto total = take_number(text);
  // The text is taken as it is: whatever bytes it holds are parsed leniently, and any text shown
  // from it goes out through batch_to_json, which writes what is not UTF-8 as U+FFFD.
  if (!id || !start || !total) return std::nullopt;
  PageMessage message;
  message.type = PageMessage::Type::paste_chunk;
  message.id = *id;
  message.start = *start;
  message.total = *total;
  message.value = std::string(text);
  return message;
}

}  // namespace

std::string batch_to_json(const EditBatch& batch) {
  json ops = json::array();
  for (const Edit& edit : batch.ops) ops.push_back(op_to_json(edit));
  const json object = {{"seq", batch.seq}, {"ops", std::move(ops)}};
  return object.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<PageMessage> parse_page_message(std::string_view text) {
  if (text.starts_with(kChunkPrefix)) return paste_chunk_from_text(text);
  const json object = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (object.is_discarded()) return std::nullopt;
  return message_from_json(object);
}

}  // namespace tagwright::ui
