# The Debian package in PACKAGE_DIR holds what it should, for ARCH, with
# the usual modes. Extracted into the build tree (never installed), its
# program decodes, started by RUNNER where one is given (an emulator), and
# its manual renders with GROFF without a warning.
#   cmake -DPACKAGE_DIR=<folder> -DARCH=<amd64|arm64> -DDPKG_DEB=<dpkg-deb>
#         -DGZIP=<gzip> -DGROFF=<groff> [-DRUNNER=<emulator>] -P deb_contents.cmake
include(${CMAKE_CURRENT_LIST_DIR}/decodes.cmake)
file(GLOB package "${PACKAGE_DIR}/*.deb")
execute_process(COMMAND "${DPKG_DEB}" --info "${package}" OUTPUT_VARIABLE info
  COMMAND_ERROR_IS_FATAL ANY)
foreach(field "Package: hdstamp\n" "Section: utils\n" "Architecture: ${ARCH}\n"
    "Description: decode the manufacture date code of a Seagate hard drive\n  [^\n]")
  if(NOT info MATCHES "${field}")
    message(FATAL_ERROR "${package}: no ${field} in\n${info}")
  endif()
endforeach()
execute_process(COMMAND "${DPKG_DEB}" --contents "${package}" OUTPUT_VARIABLE contents
  COMMAND_ERROR_IS_FATAL ANY)
foreach(f ./usr/bin/hdstamp ./usr/share/man/man1/hdstamp.1.gz
    ./usr/share/doc/hdstamp/copyright ./usr/share/doc/hdstamp/changelog.gz
    ./usr/share/lintian/overrides/hdstamp)
  string(FIND "${contents}" " ${f}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${f} missing from ${package}:\n${contents}")
  endif()
endforeach()
# Folders and the program 0755, every other file 0644, owned by root.
string(REGEX MATCHALL "[^\n]+" entries "${contents}")
foreach(entry IN LISTS entries)
  if(NOT entry MATCHES "^(d|-)(rwxr-xr-x|rw-r--r--) root/root ")
    message(FATAL_ERROR "${package}: unusual mode or owner: ${entry}")
  endif()
  if(entry MATCHES "^d" AND NOT entry MATCHES "^drwxr-xr-x"
      OR entry MATCHES " \\./usr/bin/hdstamp$" AND NOT entry MATCHES "^-rwxr-xr-x"
      OR entry MATCHES "^-rwx" AND NOT entry MATCHES " \\./usr/bin/hdstamp$")
    message(FATAL_ERROR "${package}: wrong mode: ${entry}")
  endif()
endforeach()

set(root "${PACKAGE_DIR}/extracted")
file(REMOVE_RECURSE "${root}")
execute_process(COMMAND "${DPKG_DEB}" -x "${package}" "${root}" COMMAND_ERROR_IS_FATAL ANY)
check_decodes("${root}/usr/bin/hdstamp" ${RUNNER})
execute_process(COMMAND "${GZIP}" -dc "${root}/usr/share/man/man1/hdstamp.1.gz"
  COMMAND "${GROFF}" -man -ww -z
  ERROR_VARIABLE warnings RESULTS_VARIABLE statuses)
if(NOT statuses STREQUAL "0;0" OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "the packaged manual: ${statuses}\n${warnings}")
endif()
