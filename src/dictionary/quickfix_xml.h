#pragma once

// Reads a venue's data dictionary in the QuickFIX XML format into a FixDictionary:
//
//   <fix major="4" minor="4" servicepack="0" type="FIX">
//     <header> <field name="BeginString" required="Y"/> ... </header>
//     <trailer> ... </trailer>
//     <messages> <message name="NewOrderSingle" msgtype="D" msgcat="app">
//         <field .../> <component name="Instrument" required="Y"/> <group name="NoPartyIDs" ...>
//     </message> ... </messages>
//     <components> <component name="Instrument"> ... </component> ... </components>
//     <fields> <field number="54" name="Side" type="CHAR">
//         <value enum="1" description="BUY"/> </field> ... </fields>
//   </fix>
//
// Fields are referred to by name everywhere but in <fields>, which gives each name its
// number; components may be used before they are defined and may include each other,
// but never themselves. A second definition of a field, component or message replaces
// the first. The file is only read: entities are not fetched, nothing runs.

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "dictionary/fix_dictionary.h"

namespace tagwright::dictionary {

// Why a dictionary file was refused: the file as named, the line (counted from 1; 0 when
// the file could not be read at all) and the reason, such as
// `component "Parties" is not defined`.
struct LoadError {
  std::string file;
  int line = 0;
  std::string reason;

  bool operator==(const LoadError&) const = default;
};

// "FILE:LINE: REASON", or "FILE: REASON" without a line.
std::string to_string(const LoadError& error);

// The dictionary, its `source` the file's name, or why there is none. Nothing is
// thrown for a bad file; the first fault found is the one reported.
using LoadResult = std::variant<FixDictionary, LoadError>;

// Reads and loads the file at `path`. A file that cannot be read, a directory, and
// anything over 256 MB (no dictionary is near that; a device may never end) are refused
// with no line.
LoadResult load_quickfix_xml(const std::filesystem::path& path);

// Loads a dictionary already in memory; `source_name` names it in errors and becomes
// the dictionary's source.
LoadResult load_quickfix_xml_text(std::string_view text, std::string_view source_name);

}  // namespace tagwright::dictionary
