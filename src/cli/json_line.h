#pragma once

#include <string>

#include "parser/fix_message.h"

namespace tagwright::cli {

// One message as one line of JSON (JSON Lines), with its members in declaration order:
// {"fields":[{"tag":..,"value":..,"tag_name":..,"value_description":..},...],
//  "time":..,"sender":..,"target":..,"msg_type":..,"label":..,"client_order_id":..,
//  "side":..,"order_qty":..,"symbol":..,"text":..}
// followed by "\n". Bytes that are not valid UTF-8 are written as U+FFFD.
void append_json_line(std::string& out, const parser::FixMessage& message);

}  // namespace tagwright::cli
