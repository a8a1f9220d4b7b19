#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "dictionary/tags.h"
#include "parser/field_list.h"

namespace tagwright::components::detail {

// The standard header and trailer fields " Skip common fields" hides from the field table:
// BeginString, BodyLength, CheckSum, MsgSeqNum, SenderCompID, TargetCompID, SendingTime.
// MsgType (35) is not among them: it says what the message is.
inline constexpr std::array<std::string_view, 7> COMMON_FIELD_TAGS = {
    tags::BEGIN_STRING.text,   tags::BODY_LENGTH.text,    tags::CHECK_SUM.text,    tags::MSG_SEQ_NUM.text,
    tags::SENDER_COMP_ID.text, tags::TARGET_COMP_ID.text, tags::SENDING_TIME.text};

// True when the tag is exactly one of COMMON_FIELD_TAGS ("08" or "10 " are not).
bool is_common_field_tag(std::string_view tag);

// The positions in `fields` of the rows the field table shows, in field order: all of them, or
// with `skip_common_fields` set those whose tag is not common. The raw text is never filtered.
std::vector<std::size_t> shown_fields(const parser::FieldList& fields, bool skip_common_fields);

}  // namespace tagwright::components::detail
