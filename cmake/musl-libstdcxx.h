// Read before every C++ source of the musl build (cmake/musl.cmake).
// libstdc++'s configuration headers were made for glibc and test its version
// with __GLIBC_PREREQ, which musl does not define; no glibc version is there.
#ifndef __GLIBC_PREREQ
#define __GLIBC_PREREQ(major, minor) 0
#endif
