# Writes one program's manual page from its --help and --version with help2man, gzipped as
# Debian wants it. The --help paragraph that begins "Exit status:" becomes the EXIT STATUS
# section, so the statuses are written once, in the program itself.
#
# cmake -DHELP2MAN=... -DPROGRAM=... -DDESCRIPTION=... -DINCLUDE=... -DOUTPUT=page.1.gz -P this
cmake_minimum_required(VERSION 3.25)

get_filename_component(page "${OUTPUT}" NAME_WLE)
set(roff "${CMAKE_CURRENT_BINARY_DIR}/${page}")
execute_process(
  COMMAND "${HELP2MAN}" --no-info --section=1 "--name=${DESCRIPTION}" "--include=${INCLUDE}"
          "--output=${roff}" "${PROGRAM}"
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "help2man could not write the manual page of ${PROGRAM}")
endif()

file(READ "${roff}" text)
set(marker "\n.PP\nExit status: ")
string(FIND "${text}" "${marker}" start)
if(start GREATER_EQUAL 0)
  # The paragraph runs to the next line that is a request (a paragraph, an option, a section).
  string(LENGTH "${marker}" marker_length)
  math(EXPR body_start "${start} + ${marker_length}")
  string(SUBSTRING "${text}" ${body_start} -1 rest)
  string(REGEX MATCH "^([^\n]|\n[^.])*\n" body "${rest}")
  string(LENGTH "${body}" body_length)
  string(SUBSTRING "${text}" 0 ${start} before)
  string(SUBSTRING "${rest}" ${body_length} -1 after)
  set(after "\n${after}")
  # EXIT STATUS goes after what remains of the description, before the next section.
  string(FIND "${after}" "\n.SH " next_section)
  set(later "")
  if(next_section GREATER_EQUAL 0)
    math(EXPR later_start "${next_section} + 1")
    string(SUBSTRING "${after}" ${later_start} -1 later)
  else()
    string(LENGTH "${after}" next_section)
  endif()
  string(SUBSTRING "${after}" 0 ${next_section} tail)
  string(REGEX REPLACE "\n$" "" tail "${tail}")
  file(WRITE "${roff}" "${before}${tail}\n.SH \"EXIT STATUS\"\n${body}${later}")
endif()

# -n leaves the time and name out of the gzip header, so the same page gives the same bytes.
execute_process(COMMAND gzip -9 -n -f "${roff}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip could not compress ${roff}")
endif()
file(RENAME "${roff}.gz" "${OUTPUT}")
