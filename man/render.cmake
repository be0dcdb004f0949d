# cmake -DGROFF=... [-DMANDOC=...] -DPAGE=... -DWORK=... -DDATE=... -DVERSION=...
#   -P render.cmake
# Renders one manual page the way man(1) does on an 80-column terminal (tbl,
# the man macros, a line length of 78) with every warning turned on; any
# diagnostic at all fails, and so does a rendered line wider than 80
# columns, a missing standard section, or a title line without the version
# and its date. Where mandoc is installed its lint must be silent as well.
cmake_minimum_required(VERSION 3.25)
get_filename_component(name ${PAGE} NAME)
file(READ ${PAGE} text)
file(WRITE ${WORK}/${name}.80 ".ll 78n\n.nr LL 78n\n.lf 1 ${name}\n${text}")
# One rendering serves both checks. The width counts characters, not bytes:
# the continuation bytes of UTF-8 are dropped before awk measures, and grotty
# is told to leave out the escape sequences and overstrikes of bold and
# italics.
execute_process(
  COMMAND ${GROFF} -t -ww -man -Tutf8 -P-cbou
  COMMAND tr -d "\\200-\\277"
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C awk "length > 80 { print length \": \" $0 }"
  INPUT_FILE ${WORK}/${name}.80
  RESULTS_VARIABLE statuses
  OUTPUT_VARIABLE wide
  ERROR_VARIABLE diagnostics)
file(REMOVE ${WORK}/${name}.80)
if(NOT statuses STREQUAL "0;0;0" OR NOT diagnostics STREQUAL "")
  message(FATAL_ERROR "${PAGE} does not render cleanly (status ${statuses}):\n${diagnostics}")
endif()
if(NOT wide STREQUAL "")
  message(FATAL_ERROR "${PAGE} has lines wider than 80 columns:\n${wide}")
endif()

if(MANDOC)
  execute_process(
    COMMAND ${MANDOC} -T lint -W warning ${PAGE}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE diagnostics
    ERROR_VARIABLE diagnostics)
  if(NOT status EQUAL 0 OR NOT diagnostics STREQUAL "")
    message(FATAL_ERROR "mandoc finds fault with ${PAGE} (status ${status}):\n${diagnostics}")
  endif()
endif()

file(STRINGS ${PAGE} headings REGEX "^\\.SH ")
foreach(section IN ITEMS NAME SYNOPSIS DESCRIPTION "EXIT STATUS" DIAGNOSTICS EXAMPLES)
  if(NOT ".SH ${section}" IN_LIST headings AND NOT ".SH \"${section}\"" IN_LIST headings)
    message(FATAL_ERROR "${PAGE} has no ${section} section")
  endif()
endforeach()

file(STRINGS ${PAGE} title REGEX "^\\.TH ")
string(FIND "${title}" " ${DATE} \"lutools ${VERSION}\" " at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE}: the title line '${title}' lacks the date ${DATE} and version ${VERSION}")
endif()
