# Build rules shared by every folder of the suite.

option(LU_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

# 64-bit file offsets in every translation unit, the tests' included. A
# 32-bit glibc target keeps off_t 32 bits wide without this, and its open and
# fstat then refuse any file of 2 GiB or more (EOVERFLOW). Where off_t is
# already 64 bits wide the sizes do not change, but glibc's headers still
# rename open and fstat to open64 and fstat64, so the test seams wrap both
# names (testsupport/CMakeLists.txt). common/lu.h stops the build of a target
# where off_t stays narrower.
add_compile_definitions(_FILE_OFFSET_BITS=64)

# A release build names no folder of the machine that made it: the same
# commit built in another folder gives the same programs (and packages).
# It carries no debug information; this keeps __FILE__ and the like free of
# the path too.
add_compile_options($<$<CONFIG:Release>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=>)

set(LU_WARNINGS -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow -Werror)

option(LU_FUZZ "Build the libFuzzer targets of fuzz/ (clang only); every library gets the fuzzer's coverage instrumentation" OFF)

if(LU_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz targets drive the same libraries as the programs, so those
# libraries carry the coverage counters that guide libFuzzer; only the fuzz
# targets themselves link libFuzzer's own main.
if(LU_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "LU_FUZZ needs clang (libFuzzer); use the fuzz preset")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Product code: the warnings, and neither exceptions nor RTTI, since the
# routines use neither and the programs must not need the C++ runtime.
function(lu_product_flags target)
  target_compile_options(${target} PRIVATE ${LU_WARNINGS} -fno-exceptions -fno-rtti)
endfunction()

# CMake puts the C++ runtime on a C link of C++ objects, among the libraries
# it adds for their language, and the linker then takes it in as soon as
# something needs it (a function-local static with a constructor loads
# libstdc++ at every start, some 1.6 million instructions): it is taken off
# that list, so that the programs' C link below keeps it out. Not under the
# sanitizers, whose checks of calls through function pointers need the C++
# runtime's type information (clang's -fsanitize=function), and whose builds
# are not measured.
if(NOT LU_SANITIZE AND NOT LU_FUZZ)
  list(REMOVE_ITEM CMAKE_CXX_IMPLICIT_LINK_LIBRARIES stdc++ c++)
endif()

# A program of the suite: its sources, the common library, and a C link.
# Linking with the C driver keeps libstdc++ out of the executable: a stray use
# of the C++ runtime becomes a link error instead of a start-up cost.
#
#   lu_add_program(NAME SOURCE... SUMMARY "what it does, in one line"
#                  [PAGE OTHER])
#
# The program joins the global property LU_PROGRAMS, from which every list of
# programs is made: the manual pages and their example tests, the install
# check, the README check, the packages' description and the list that
# ./dev checks the packages against. SUMMARY is its line in the packages'
# description. Its manual page is man/NAME.1, or with PAGE the page of the
# program OTHER, under its own name as a link.
function(lu_add_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SUMMARY;PAGE" "")
  if(NOT arg_SUMMARY)
    message(FATAL_ERROR "lu_add_program(${name}): no SUMMARY")
  endif()
  if(NOT arg_PAGE)
    set(arg_PAGE ${name})
  endif()
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  lu_product_flags(${name})
  target_link_libraries(${name} PRIVATE lu)
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE C
                        LU_SUMMARY "${arg_SUMMARY}" LU_PAGE ${arg_PAGE})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set_property(GLOBAL APPEND PROPERTY LU_PROGRAMS ${name})
endfunction()

option(LU_TEST_PCH "Test sources reuse one precompiled GoogleTest header; clang-tidy and clangd cannot read GCC's, so turn it off in a build for them" ON)

# Test sources: the warnings, no optimisation whatever the build type, and
# debug information only in a Debug build (the sanitizer run's, whose reports
# name the lines). They are mostly GoogleTest's templates, which take far
# longer to build optimised and with debug information, and they run in
# moments either way; GoogleTest names the file and line of each failure. The
# libraries they test, and the seams of testsupport/, keep the build type's
# flags, so what is tested is what ships.
set(LU_TEST_OPTIONS ${LU_WARNINGS} -O0 $<$<NOT:$<CONFIG:Debug>>:-g0>)

# With LU_TEST_PCH the test sources reuse the headers precompiled by
# lu_test_headers (testsupport/); a source whose own definitions make that
# header unusable gets a warning and parses the headers itself.
function(lu_test_flags target)
  target_compile_options(${target} PRIVATE ${LU_TEST_OPTIONS})
  if(LU_TEST_PCH)
    target_precompile_headers(${target} REUSE_FROM lu_test_headers)
    target_compile_options(${target} PRIVATE -Wno-error=invalid-pch)
  endif()
endfunction()

# A test executable: GoogleTest, the test support library and, through it,
# the link-time seams on write, read, open, close, malloc and fstat. Its tests
# are named SUITE.CASE after GoogleTest's; PREFIX, when given, goes before
# that, for the same tests linked into several executables.
function(lu_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX" "")
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  lu_test_flags(${name})
  target_link_libraries(${name} PRIVATE lu_testsupport GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${arg_PREFIX}")
endfunction()

include(GNUInstallDirs)
