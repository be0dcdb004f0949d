# Run by CPack after it has made the packages (CPACK_POST_BUILD_SCRIPTS, set
# in packaging.cmake): rebuilds the .tar.gz and the .deb from their own
# contents, so that two builds of one commit give the same bytes whenever
# and wherever they are made, and anyone can check a package against its
# sources.
#
# CPack 3.25 stamps every entry with the time of the build, lists the
# entries in the order the file system returns them and, for the archive,
# names the user who built it; its gzip header carries a time too. Here the
# entries are sorted by name, owned by root (0/0), given fixed permission
# bits, and every time is clamped to SOURCE_DATE_EPOCH: the environment's
# when set (./dev sets it), else the time of the last commit of the sources.
# gzip -n leaves the name and the time out of its header; dpkg-deb takes
# SOURCE_DATE_EPOCH for its own container and clamps its entries with it.
cmake_minimum_required(VERSION 3.25)

set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(epoch STREQUAL "")
  execute_process(COMMAND git -C ${CPACK_LU_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0)
    set(epoch "")
  endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(WARNING "Neither SOURCE_DATE_EPOCH nor a git history gives a time: "
                  "the packages keep the times of this build")
  return()
endif()

# Only the permission bits that say executable or not survive; the rest
# would follow the umask of whoever unpacked the package here.
set(modes u+rwX,go+rX,go-w)

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  set(work ${CPACK_TOPLEVEL_DIRECTORY}/reproducible)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work}/tree)
  if(package MATCHES "\\.tar\\.gz$")
    execute_process(COMMAND tar -xzf ${package} -C ${work}/tree COMMAND_ERROR_IS_FATAL ANY)
    file(GLOB top RELATIVE ${work}/tree ${work}/tree/*)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
              tar --create --format=gnu --sort=name --owner=0 --group=0 --numeric-owner
                  --mode=${modes} --mtime=@${epoch} --clamp-mtime
                  --file=${work}/package.tar -C ${work}/tree ${top}
      COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND gzip -n -9 -c ${work}/package.tar OUTPUT_FILE ${package}
                    COMMAND_ERROR_IS_FATAL ANY)
  elseif(package MATCHES "\\.deb$")
    execute_process(COMMAND dpkg-deb --raw-extract ${package} ${work}/tree
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND chmod -R ${modes} ${work}/tree COMMAND_ERROR_IS_FATAL ANY)
    # CPack takes Installed-Size from the blocks that the files fill on the
    # disk of the build, which differ from one file system to another. It is
    # counted again the way dpkg-gencontrol counts it: each file's size in
    # KiB, rounded up, and one KiB for each folder and each link.
    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${work}/tree ${work}/tree/*)
    set(kib 0)
    foreach(entry IN LISTS entries)
      if(entry MATCHES "^DEBIAN(/|$)")
        continue()
      elseif(IS_SYMLINK ${work}/tree/${entry} OR IS_DIRECTORY ${work}/tree/${entry})
        math(EXPR kib "${kib} + 1")
      else()
        file(SIZE ${work}/tree/${entry} size)
        math(EXPR kib "${kib} + (${size} + 1023) / 1024")
      endif()
    endforeach()
    file(READ ${work}/tree/DEBIAN/control control)
    string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n" control
                         "${control}")
    file(WRITE ${work}/tree/DEBIAN/control "${control}")
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}
              dpkg-deb --root-owner-group --build ${work}/tree ${package}
      OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  else()
    message(FATAL_ERROR "no reproducible form known for ${package}")
  endif()
  file(REMOVE_RECURSE ${work})
endforeach()
