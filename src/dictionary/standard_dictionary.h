#pragma once

// The standard dictionary of each FIX version, built from the data compiled into the program
// (standard_data.cc) the first time a version is asked for and kept for the program's life.

#include <memory>

#include "dictionary/fix_dictionary.h"
#include "dictionary/fix_version.h"

namespace tagwright::dictionary {

// Where the standard dictionaries come from, as their terms ask it to be cited; shown in the
// decoder's and the window's about output.
inline constexpr const char* STANDARD_DATA_ABOUT =
    "Standard FIX dictionaries (FIX 4.0 to 5.0 SP2, FIXT 1.1) from the FIX repository published "
    "in the jspurefix package 5.11.4 (MIT). The FIX Protocol comes from http://www.fixprotocol.org "
    "and is \"Copyright FIX Protocol Limited\".";

// Safe to call from any thread; every call for one version returns the same dictionary.
std::shared_ptr<const FixDictionary> standard_dictionary(FixVersion version);

// Builds a fresh copy of a version's dictionary from the compiled data, uncached: what
// standard_dictionary does once per version (the benchmark times it).
std::shared_ptr<const FixDictionary> build_standard_dictionary(FixVersion version);

}  // namespace tagwright::dictionary
