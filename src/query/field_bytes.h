#pragma once

#include <string>
#include <string_view>

#include "query/query.h"

namespace tagwright::query {

// What a message's text says of a field term (TAG=VALUE), read off its bytes without parsing.
enum class FieldSighting {
  // No field of the text can be that one: the bytes TAG=VALUE never stand where a field does.
  absent,
  // A field is surely that one: TAG=VALUE stands between two "|" (or the text's ends), which the
  // parser cuts as a piece of its own, and VALUE ends in no byte that trimming could take.
  present,
  // TAG=VALUE stands only next to bytes that could be whitespace the parser trims off a field:
  // the parsed record decides.
  unsure,
};

// Looks for one field term in many message texts (fields separated by "|", as a row gives them).
// A message whose record holds the field always has the bytes TAG=VALUE with a field's edge on
// both sides, so most texts, which lack them, are answered by one search of their bytes.
class FieldBytes {
 public:
  explicit FieldBytes(const FieldTerm& term);
  FieldSighting sighting(std::string_view source) const;

 private:
  std::string needle_;  // TAG=VALUE
  // Whether a piece that is exactly TAG=VALUE is read as that field: VALUE does not end in what
  // could be whitespace.
  bool clean_value_ = false;
  // Whether VALUE holds a "|": no field's value does.
  bool impossible_ = false;
};

}  // namespace tagwright::query
