#pragma once

// The one place where edit batches become the page's JSON and the page's JSON becomes messages.
//
// To the page, one object per frame: {"seq": N, "ops": [op, ...]}, each op an array:
//   ["element", id, tag]            ["text", id, content]
//   ["element", id, tag, "svg"]     (an element of the SVG namespace)
//   ["set_attr", id, name, value]   ["remove_attr", id, name]      ["set_text", id, content]
//   ["set_prop", id, "value", s]    ["set_prop", id, "checked", b] ["set_height", id, px]
//   ["insert", parent, id, before | null]   ["remove", id]
//   ["listen", id, event]           ["unlisten", id, event]
//   ["listen", id, "paste", min_length]
//   ["rows", container, first]      ["scroll_to_row", container, row, offset, "top" | "nearest", report]
// From the page, one object per message, by "type": ready, click {id}, input {id, value},
// splice {id, start, removed, text}, change {id, checked}, keydown {id, key, page_rows},
// paste_end {id}, painted {seq}, and scroll {id, n, top, height, width, first, heights, at, row,
// offset, fraction, at_end} (see ScrollReport). A piece of a large paste is no JSON, so that
// megabytes of text need no parse: "chunk:<id>:<start>:<total>:" followed by the text itself
// (start and total in UTF-16 code units).

#include <optional>
#include <string>
#include <string_view>

#include "ui/edit.h"
#include "ui/page_message.h"

namespace tagwright::ui {

// Text that is not valid UTF-8 is written as U+FFFD.
std::string batch_to_json(const EditBatch& batch);

// None for anything that is not a well-formed message of a known type: never throws.
std::optional<PageMessage> parse_page_message(std::string_view json);

}  // namespace tagwright::ui
