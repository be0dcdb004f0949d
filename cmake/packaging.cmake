# CPack: the installed tree (programs in bin, manual pages in
# share/man/man1) as a .tar.gz and as a Debian package.
#   cmake --workflow --preset package
set(CPACK_PACKAGE_NAME lutools)
set(CPACK_PACKAGE_VENDOR "lutools")
set(CPACK_PACKAGE_CONTACT "lutools maintainers <lutools@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small POSIX command-line tools around one common library")
# The .deb's extended description keeps these line breaks; an empty line
# becomes the " ." of a new paragraph, and the lines of the list, which start
# with a blank, are shown as they are. The list is made from the programs'
# own summaries (lu_add_program), with their names in one column.
set(width 0)
foreach(program IN LISTS LU_PROGRAMS)
  string(LENGTH ${program} length)
  if(length GREATER width)
    set(width ${length})
  endif()
endforeach()
set(listed "")
foreach(program IN LISTS LU_PROGRAMS)
  get_target_property(summary ${program} LU_SUMMARY)
  string(LENGTH ${program} length)
  math(EXPR pad "${width} - ${length} + 2")
  string(REPEAT " " ${pad} gap)
  string(APPEND listed "  ${program}${gap}${summary}\n")
endforeach()
set(CPACK_PACKAGE_DESCRIPTION
    "The programs, each with its manual page:
${listed}
All of them write to standard output, error lines included, one write
per character or text, and exit with status 0 whatever the input. Only
a signal changes that status: when the reader of their output goes
away, the next write ends them with SIGPIPE (status 141).")
set(CPACK_GENERATOR TGZ DEB)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The programs link nothing but the C library; dpkg-shlibdeps finds the
# version of it that they need.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The .deb installs under /usr (the generator's default); the archive holds
# bin and share at its top, ready to unpack under any prefix.

# Both packages are made again from their contents, sorted, owned by root and
# dated from the last commit, so that two builds of one commit are identical
# byte for byte (cmake/reproducible_packages.cmake); ./dev all checks it.
set(CPACK_LU_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/reproducible_packages.cmake)

include(CPack)
