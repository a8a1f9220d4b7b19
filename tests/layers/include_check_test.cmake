# Each case is one file with one include, checked as a file of the parser's library, which links
# the dictionary and memory libraries only.
cmake_minimum_required(VERSION 3.25)
set(folders ".;memory;dictionary;parser;checks;logstore;ui;ui/gtk;components;app")
set(allowed "parser;dictionary;memory")
set(failures 0)

function(check_case include expect)
  file(WRITE ${SCRATCH}/case.cc "#include <vector>\n#include \"${include}\"\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DLAYER=tagwright_parser "-DFOLDERS=${folders}" "-DALLOWED=${allowed}"
      -DFILES=${SCRATCH}/case.cc -P ${CHECK}
    RESULT_VARIABLE status ERROR_VARIABLE said OUTPUT_QUIET)
  # The error names the file's include (message() may wrap the lines between words).
  string(FIND "${said}" "\"${include}\"" named)
  if(expect STREQUAL "refused")
    if(status EQUAL 0 OR named EQUAL -1)
      message(SEND_ERROR "\"${include}\" should be refused; status ${status}: ${said}")
    endif()
  elseif(NOT status EQUAL 0)
    message(SEND_ERROR "\"${include}\" should pass; status ${status}: ${said}")
  endif()
endfunction()

check_case("parser/fix_message.h" passes)         # its own folder
check_case("dictionary/tags.h" passes)            # a library it links
check_case("memory/huge_pages.h" passes)          # linked through the dictionary
check_case("nlohmann/json.hpp" passes)            # no folder of ours
check_case("app/app.h" refused)                   # up
check_case("checks/message_checks.h" refused)     # one layer up
check_case("logstore/row_source.h" refused)       # up
check_case("ui/signal.h" refused)                 # sideways
check_case("components/detail/detail_panel.h" refused)
check_case("version.h" refused)                   # a file of src/ itself, which it does not link

# Two libraries that link each other are refused when the project is configured.
file(WRITE ${SCRATCH}/circle/CMakeLists.txt "
cmake_minimum_required(VERSION 3.25)
project(circle NONE)
include(${LAYERS})
add_library(a INTERFACE)
add_library(b INTERFACE)
add_library(c INTERFACE)
target_link_libraries(a INTERFACE b)
target_link_libraries(b INTERFACE c)
target_link_libraries(c INTERFACE a)
tagwright_layer(a a)
tagwright_layer(b b)
tagwright_layer(c c)
tagwright_check_layers()
")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SCRATCH}/circle -B ${SCRATCH}/circle/build
  RESULT_VARIABLE status ERROR_VARIABLE said OUTPUT_QUIET)
if(status EQUAL 0 OR NOT said MATCHES "the layers run in a circle")
  message(SEND_ERROR "a circle of links should be refused; status ${status}: ${said}")
endif()
