# Toolchain for the i386 build (the i386 preset): the host's GCC with -m32,
# on an x86-64 Debian machine with g++-12-multilib. GoogleTest is built from
# its sources for this target (LU_GTEST_SOURCE), since the host's libgtest is
# a 64-bit library.
#
# Whether what it builds runs natively is the machine's kernel's choice: some
# x86-64 kernels run no 32-bit program at all ("Exec format error"). The
# build finds out at configure time (cmake/runner.cmake) and, where the
# kernel refuses, or where LU_RUN_EMULATED says so, runs everything it built
# under the emulator named here, as the s390x build always does.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(LU_FALLBACK_EMULATOR qemu-i386 -L /)

set(lu_i386_flags "-m32")

# The C library's headers reach the kernel's through <asm/...>, which Debian
# keeps under /usr/include/x86_64-linux-gnu/asm: the x86-64 compiler finds
# it through its multiarch folder, but -m32 does not search that folder, and
# the /usr/include/asm link that would serve it comes only with the
# gcc-multilib package, which cannot be installed beside the s390x cross
# compiler. Those kernel headers serve both word sizes (they test __i386__
# themselves), so the build makes a folder of its own holding just that one
# link and searches it last. The rest of the x86-64 multiarch folder stays
# out of reach: its bits/ and gnu/ headers describe the 64-bit C library.
if(NOT EXISTS /usr/include/asm AND EXISTS /usr/include/x86_64-linux-gnu/asm)
  set(lu_asm_folder ${CMAKE_BINARY_DIR}/i386-include)
  if(NOT EXISTS ${lu_asm_folder}/asm)
    file(MAKE_DIRECTORY ${lu_asm_folder})
    file(CREATE_LINK /usr/include/x86_64-linux-gnu/asm ${lu_asm_folder}/asm SYMBOLIC)
  endif()
  string(APPEND lu_i386_flags " -idirafter ${lu_asm_folder}")
endif()

set(CMAKE_C_FLAGS_INIT "${lu_i386_flags}")
set(CMAKE_CXX_FLAGS_INIT "${lu_i386_flags}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
