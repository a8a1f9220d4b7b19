#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "parser/fix_message.h"

namespace tagwright::format {

// One message as one line of JSON (JSON Lines), with its members in declaration order:
// {"fields":[{"tag":..,"value":..,"tag_name":..,"value_description":..},...],
//  "time":..,"sender":..,"target":..,"msg_type":..,"label":..,"client_order_id":..,
//  "side":..,"order_qty":..,"symbol":..,"text":..}
// followed by "\n".
void append_json_line(std::string& out, const parser::FixMessage& message);

// The same for a message that may be huge: whenever `out` has grown past `drain_size` between two
// fields, `drain` is called to write it out (and empty it), so the line is never held whole.
void append_json_line(std::string& out, const parser::FixMessage& message, std::size_t drain_size,
                      const std::function<void(std::string&)>& drain);

// `text` as a JSON string literal, quotes included. Control characters, '"' and '\'
// are escaped, and so are U+2028 and U+2029 (many line readers split at them); bytes that are not valid UTF-8 become U+FFFD, one per maximal invalid
// subsequence (as the Unicode standard recommends and nlohmann::json does).
//
// Written by hand because building nlohmann::json values per field made --json twenty
// times slower than the raw text output on large logs.
void append_json_string(std::string& out, std::string_view text);

// The same for a text that may be huge: written a slice at a time, `drain` called whenever `out`
// has grown past `drain_size`, so that a long value is never held a second time.
void append_json_string(std::string& out, std::string_view text, std::size_t drain_size,
                        const std::function<void(std::string&)>& drain);

// What goes between the quotes of that string literal, drained alike: for a string written in
// several pieces.
void append_json_string_content(std::string& out, std::string_view text, std::size_t drain_size,
                                const std::function<void(std::string&)>& drain);

}  // namespace tagwright::format
