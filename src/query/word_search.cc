#include "query/word_search.h"

#include <string.h>

#include <algorithm>

namespace tagwright::query {

namespace {
unsigned char lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c; }
}  // namespace

// Horspool's search: after a mismatch the window moves by how far the text's byte under its
// last position lies from the word's end, so most bytes of a long text are never compared.
WordSearch::WordSearch(std::string_view word) {
  word_.reserve(word.size());
  for (char c : word) word_.push_back(static_cast<char>(lower(static_cast<unsigned char>(c))));
  has_letters_ = std::any_of(word_.begin(), word_.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  for (std::size_t& skip : skip_) skip = word_.empty() ? 1 : word_.size();
  for (std::size_t k = 0; k + 1 < word_.size(); ++k) skip_[static_cast<unsigned char>(word_[k])] = word_.size() - 1 - k;
}

bool WordSearch::found_in(std::string_view text) const {
  const std::size_t n = word_.size();
  if (n == 0) return true;
  if (text.size() < n) return false;
  // Without letters case does not matter: the C library's search is many times faster.
  if (!has_letters_) return memmem(text.data(), text.size(), word_.data(), n) != nullptr;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const auto* word = reinterpret_cast<const unsigned char*>(word_.data());
  const unsigned char last = word[n - 1];
  for (std::size_t at = 0; at + n <= text.size();) {
    const unsigned char tail = lower(bytes[at + n - 1]);
    if (tail == last) {
      std::size_t k = 0;
      while (k + 1 < n && lower(bytes[at + k]) == word[k]) ++k;
      if (k + 1 == n) return true;
    }
    at += skip_[tail];
  }
  return false;
}

}  // namespace tagwright::query
