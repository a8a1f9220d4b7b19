// Stands in for the QuickFIX XML loader until it is merged: refuses every file, so the
// options that take dictionary files can be built and their failure tested. Dropped
// together with its line in CMakeLists.txt when quickfix_xml.cc arrives.

#include "dictionary/quickfix_xml.h"

namespace tagwright::dictionary {

std::string to_string(const LoadError& error) {
  std::string text = error.file;
  if (error.line > 0) text += ":" + std::to_string(error.line);
  return text + ": " + error.reason;
}

LoadResult load_quickfix_xml(const std::filesystem::path& path) {
  return LoadError{path.string(), 0, "dictionary files cannot be read by this build"};
}

LoadResult load_quickfix_xml_text(std::string_view, std::string_view source_name) {
  return LoadError{std::string(source_name), 0, "dictionary files cannot be read by this build"};
}

}  // namespace tagwright::dictionary
