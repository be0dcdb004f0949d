# What runs the programs and tests that this build makes.
#
# A native build runs them itself, and a cross build for another processor
# (s390x) always under the emulator its toolchain names
# (CMAKE_CROSSCOMPILING_EMULATOR). A build for another word size of this
# machine's own processor (i386 on x86-64) names a fallback emulator
# instead (LU_FALLBACK_EMULATOR): whether the machine runs such a program is
# up to its kernel, which may have been built or booted without 32-bit
# support. So the build compiles a tiny program and runs it: where it runs,
# everything runs natively; where it does not, everything runs under the
# fallback emulator: test discovery and the test executables (CMake prefixes
# the emulator to both), the programs that the program tests start, and those
# of the manual pages' and the README's examples (LU_PROGRAM_EMULATOR, read
# by testsupport/ and man/). LU_RUN_EMULATED=ON takes the emulated path
# without asking, so that it can be tested on a machine that does not need
# it; OFF takes the native one without asking. The preset passes the
# environment variable of the same name, so `LU_RUN_EMULATED=ON ./dev all`
# works too.
set(LU_RUN_EMULATED "" CACHE STRING
    "For a build with a fallback emulator: ON runs everything under it, OFF natively, empty or AUTO as this machine can")
set(LU_PROGRAM_EMULATOR "" CACHE STRING
    "Command line that runs the programs of the program tests and examples; empty: the build's own emulator, if any")

if(LU_FALLBACK_EMULATOR AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  string(TOUPPER "${LU_RUN_EMULATED}" lu_run_emulated)
  list(JOIN LU_FALLBACK_EMULATOR " " lu_fallback_words)
  set(lu_target "${CMAKE_SYSTEM_PROCESSOR}")
  if(lu_run_emulated STREQUAL "ON")
    set(lu_emulate TRUE)
    set(lu_why "LU_RUN_EMULATED=ON asks for it")
  elseif(lu_run_emulated STREQUAL "OFF")
    set(lu_emulate FALSE)
    set(lu_why "LU_RUN_EMULATED=OFF asks for it; not probed")
  elseif(lu_run_emulated STREQUAL "" OR lu_run_emulated STREQUAL "AUTO")
    set(lu_probe_dir ${CMAKE_BINARY_DIR}/CMakeFiles/lu-runs-natively)
    file(WRITE ${lu_probe_dir}/probe.c "int main(void) { return 0; }\n")
    try_compile(lu_probe_built ${lu_probe_dir}/build ${lu_probe_dir}/probe.c
                COPY_FILE ${lu_probe_dir}/probe OUTPUT_VARIABLE lu_probe_log)
    if(NOT lu_probe_built)
      message(FATAL_ERROR "${lu_target}: the compiler cannot link a program for this target:\n${lu_probe_log}")
    endif()
    execute_process(COMMAND ${lu_probe_dir}/probe RESULT_VARIABLE lu_probe_status
                    OUTPUT_QUIET ERROR_QUIET)
    if(lu_probe_status STREQUAL "0")
      set(lu_emulate FALSE)
      set(lu_why "this machine ran a test program built for ${lu_target}")
    else()
      set(lu_emulate TRUE)
      set(lu_why "this machine did not run a test program built for ${lu_target} (status '${lu_probe_status}'; its kernel may run none)")
    endif()
  else()
    message(FATAL_ERROR "LU_RUN_EMULATED is '${LU_RUN_EMULATED}': it takes ON, OFF, AUTO or nothing")
  endif()

  if(lu_emulate)
    list(GET LU_FALLBACK_EMULATOR 0 lu_emulator_name)
    find_program(lu_emulator_path ${lu_emulator_name} NO_CACHE)
    if(NOT lu_emulator_path)
      message(FATAL_ERROR "${lu_target}: ${lu_why}, and ${lu_emulator_name} is missing (Debian: apt-get install qemu-user)")
    endif()
    set(CMAKE_CROSSCOMPILING_EMULATOR ${LU_FALLBACK_EMULATOR})
    message(STATUS "${lu_target} programs and tests run under ${lu_fallback_words}: ${lu_why}")
  else()
    message(STATUS "${lu_target} programs and tests run natively: ${lu_why}")
  endif()
endif()

if(LU_PROGRAM_EMULATOR)
  set(lu_program_emulator ${LU_PROGRAM_EMULATOR})
else()
  set(lu_program_emulator ${CMAKE_CROSSCOMPILING_EMULATOR})
endif()
