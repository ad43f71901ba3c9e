# The Debian package in PACKAGE_DIR holds what it should, for ARCH, with
# the shipped modes. Extracted into the build tree (never installed), its
# program decodes, started by RUNNER where one is given (an emulator), and
# its manual renders with GROFF without a warning.
#   cmake -DPACKAGE_DIR=<folder> -DARCH=<amd64|arm64> -DDPKG_DEB=<dpkg-deb>
#         -DGZIP=<gzip> -DGROFF=<groff> [-DRUNNER=<emulator>] -P deb_contents.cmake
include(${CMAKE_CURRENT_LIST_DIR}/decodes.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../packaging/modes.cmake)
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
# Every entry with its shipped mode, owned by root.
string(REGEX MATCHALL "[^\n]+" entries "${contents}")
foreach(entry IN LISTS entries)
  if(NOT entry MATCHES "^(d|-)([rwx-]+) root/root .* (\\./[^ ]*)$")
    message(FATAL_ERROR "${package}: not a folder or a file of root's: ${entry}")
  endif()
  set(folder OFF)
  if(CMAKE_MATCH_1 STREQUAL "d")
    set(folder ON)
  endif()
  set(letters "${CMAKE_MATCH_2}")
  string(REGEX REPLACE "/$" "" path "${CMAKE_MATCH_3}")
  hdstamp_shipped_mode("${path}" ${folder} mode)
  hdstamp_mode_letters(${mode} want)
  if(NOT letters STREQUAL want)
    message(FATAL_ERROR "${package}: mode ${letters}, not ${want}: ${entry}")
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
