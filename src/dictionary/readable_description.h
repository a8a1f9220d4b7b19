#pragma once

// Dictionary files name coded values in upper-case words joined by underscores
// ("PARTIALLY_FILLED"); people read them better as a sentence ("Partially filled").

#include <string>
#include <string_view>

namespace tagwright::dictionary {

// Underscores become single spaces, with none left at either end. A text with no
// lower-case letter keeps its first character and has every later ASCII letter lowered
// ("1ST_YEAR" -> "1st year"); a text that already has lower-case letters keeps its case.
std::string readable_description(std::string_view description);

}  // namespace tagwright::dictionary
