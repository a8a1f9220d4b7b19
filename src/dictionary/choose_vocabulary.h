#pragma once

// The vocabulary a command line's --dictionary options choose: none, the built-in
// vocabulary; "standard", the standard dictionaries; any other value names a QuickFIX
// XML file, asked before the standard dictionaries, in the order given.

#include <span>
#include <string>
#include <variant>

#include "dictionary/quickfix_xml.h"
#include "dictionary/vocabulary.h"

namespace tagwright::dictionary {

inline constexpr std::string_view STANDARD_CHOICE = "standard";

// The vocabulary, or the first file that failed to load and why.
std::variant<const Vocabulary*, LoadError> choose_vocabulary(std::span<const std::string> choices);

}  // namespace tagwright::dictionary
