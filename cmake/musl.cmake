# The programs linked statically against musl instead of glibc, with the
# host's GCC. C is compiled and linked through musl-gcc, which swaps the C
# library's headers, start files and archive for musl's. C++ is compiled by
# g++ with musl's C headers in place of glibc's: the standard C++ headers the
# programs use are header-only, so they stay, ahead of musl's C headers, which
# their #include_next lines must reach. Every executable is linked by
# musl-gcc, so no C++ runtime can come in: the programs link with the C
# driver anyway, and in this build so does everything else.
set(CMAKE_C_COMPILER musl-gcc)
set(CMAKE_CXX_COMPILER g++)

# The folders each compiler searches for <...>, in its own order.
function(lu_include_dirs out)
  execute_process(COMMAND ${ARGN} -E -v /dev/null
                  OUTPUT_QUIET ERROR_VARIABLE report RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} cannot preprocess: ${report}")
  endif()
  string(REGEX REPLACE ".*#include <\\.\\.\\.> search starts here:\n(.*)\nEnd of search list.*"
         "\\1" report "${report}")
  string(REGEX REPLACE "\n *" ";" report "${report}")
  list(TRANSFORM report STRIP)
  set(${out} ${report} PARENT_SCOPE)
endfunction()

lu_include_dirs(c_dirs musl-gcc -x c)
lu_include_dirs(cxx_dirs g++ -x c++)
list(FILTER cxx_dirs INCLUDE REGEX "/c\\+\\+/")

set(flags -nostdinc)
foreach(dir IN LISTS cxx_dirs c_dirs)
  list(APPEND flags -isystem ${dir})
endforeach()
list(APPEND flags -include ${CMAKE_CURRENT_LIST_DIR}/musl-libstdcxx.h)
list(JOIN flags " " flags)
set(CMAKE_CXX_FLAGS_INIT "${flags}")

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_CXX_LINK_EXECUTABLE
    "<CMAKE_C_COMPILER> <FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>")
