#pragma once

// A message's text with its secrets hidden, for a ticket or a chat: the values of the fields that
// carry credentials or opaque data replaced by "***". Every other byte stays as it was, so the
// BodyLength and CheckSum the text carries no longer match it.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright::format {

// The tags always hidden: Username(553), Password(554), NewPassword(925), EncryptedPassword(1402),
// EncryptedNewPassword(1404), RawData(96) and SecureData(91).
inline constexpr std::array<std::string_view, 7> SECRET_TAGS = {"553", "554", "925", "1402", "1404", "96", "91"};

// What a hidden value becomes.
inline constexpr std::string_view HIDDEN_VALUE = "***";

// `text`, fields "tag=value" each ended (or separated) by `delimiter`, with the value of every
// field whose tag is SECRET_TAGS or one of `more_tags` replaced by HIDDEN_VALUE: the value runs from
// the first "=" of the field to the next delimiter. Tags are compared whole ("55" is not "554").
// Delimiters, tags and every other field stay byte for byte.
struct RedactedFix {
  std::string text;
  // How many values were hidden: with none, the text is the same and still adds up.
  std::size_t hidden = 0;
};
RedactedFix redacted_fix(std::string_view text, std::string_view delimiter,
                         const std::vector<std::string>& more_tags = {});

}  // namespace tagwright::format
