#pragma once

#include <string>
#include <string_view>

namespace tagwright::query {

// Looks for one word in many texts, ASCII letters compared without case (other bytes exactly).
// Built once per search: the word's skip table is made up front.
class WordSearch {
 public:
  explicit WordSearch(std::string_view word);
  // Whether `text` contains the word. An empty word is in every text.
  bool found_in(std::string_view text) const;

 private:
  std::string word_;  // lower case
  bool has_letters_ = false;
  std::size_t skip_[256];
};

}  // namespace tagwright::query
