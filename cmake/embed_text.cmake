# Writes a C++ source that holds the bytes of INPUT: with -DFUNCTION=NAME it defines
# `std::string_view NAMESPACE::NAME()` returning them, with -DCONSTANT=NAME the constant
# `const std::string_view NAMESPACE::NAME` (declared extern in HEADER). Run as:
#   cmake -DINPUT=... -DOUTPUT=... -DNAMESPACE=... -DFUNCTION=...|-DCONSTANT=... -DHEADER=... -P embed_text.cmake
# The bytes are written as a character array, so no text in the file can end a string literal.
file(READ "${INPUT}" hex HEX)
get_filename_component(input_name "${INPUT}" NAME)
string(LENGTH "${hex}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){16})" "\\1\n" bytes "${bytes}")
if(CONSTANT)
  set(definition "const std::string_view ${CONSTANT}{BYTES, ${byte_count}};")
else()
  set(definition "std::string_view ${FUNCTION}() { return {BYTES, ${byte_count}}; }")
endif()
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${input_name} when the project is built. Do not edit.
#include \"${HEADER}\"

namespace ${NAMESPACE} {
namespace {
constexpr char BYTES[${byte_count} + 1] = {
${bytes}'\\0'};
}  // namespace

${definition}

}  // namespace ${NAMESPACE}
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
