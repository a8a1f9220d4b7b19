/*
 * Builds one JSON Lines record per decoded message with nlohmann's ordered_json, which keeps
 * members in insertion order: the fields array first, then the message's summary texts, then a
 * newline. Each field becomes an object of four strings.
 */
#include "cli/json_line.h"

#include <nlohmann/json.hpp>

namespace tagwright::cli {

void append_json_line(std::string& out, const parser::FixMessage& message) {
  using Json = nlohmann::ordered_json;
  // Each piece of text is copied into a std::string before it becomes a JSON string, whatever view
  // it came from.
  auto text = [](std::string_view s) { return Json(std::string(s)); };

  Json fields = Json::array();
  for (const parser::FixField& field : message.fields) {
    fields.push_back(Json{
        {"tag", text(field.tag)},
        {"value", text(field.value)},
        {"tag_name", text(field.tag_name)},
        {"value_description", text(field.value_description)},
    });
  }
  Json line = Json::object();
  line["fields"] = std::move(fields);
  line["time"] = text(message.time);
  line["sender"] = text(message.sender);
  line["target"] = text(message.target);
  line["msg_type"] = text(message.msg_type);
  line["label"] = text(message.label);
  line["client_order_id"] = text(message.client_order_id);
  line["side"] = text(message.side);
  line["order_qty"] = text(message.order_qty);
  line["symbol"] = text(message.symbol);
  line["text"] = text(message.text);
  // An indent of -1 writes no newlines, so the record stays on one line; with ensure_ascii false,
  // UTF-8 stays as it is, and replace turns invalid bytes into U+FFFD instead of throwing.
  out.append(line.dump(-1, ' ', false, Json::error_handler_t::replace));
  out.push_back('\n');
}

}  // namespace tagwright::cli
