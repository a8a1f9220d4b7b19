/*
 * Turns --dictionary choices into a vocabulary. No choices gives the built-in one; otherwise every
 * choice except "standard" is loaded as a QuickFIX XML file, in order.
 */
#include "dictionary/choose_vocabulary.h"

#include <memory>
#include <vector>

namespace tagwright::dictionary {

std::variant<const Vocabulary*, LoadError> choose_vocabulary(std::span<const std::string> choices) {
  if (choices.empty()) return &built_in_vocabulary();
  std::vector<std::shared_ptr<const FixDictionary>> files;
  for (const std::string& choice : choices) {
    if (choice == STANDARD_CHOICE) continue;
    LoadResult loaded = load_quickfix_xml(choice);
    // The first file that fails ends the search, and the files already loaded are dropped.
    if (auto* error = std::get_if<LoadError>(&loaded)) return std::move(*error);
    files.push_back(std::make_shared<const FixDictionary>(std::move(std::get<FixDictionary>(loaded))));
  }
  // Reached when every choice was "standard".
  if (files.empty()) return &make_vocabulary(DictionaryMode::standard);
  return &make_vocabulary(DictionaryMode::standard_and_files, std::move(files));
}

}  // namespace tagwright::dictionary
