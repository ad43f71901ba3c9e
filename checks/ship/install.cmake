# `cmake --install`, run under umask 077, puts the program, its manual and
# its licence under a fresh prefix in the build tree with the shipped modes
# (packaging/modes.cmake), and the installed
# program decodes.
#   cmake -DBUILD_DIR=<build> -DSH=<sh> -DSTAT=<stat> -P install.cmake
include(${CMAKE_CURRENT_LIST_DIR}/decodes.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../packaging/modes.cmake)
set(prefix "${BUILD_DIR}/install-check")
file(REMOVE_RECURSE "${prefix}")
execute_process(COMMAND "${SH}" -c "umask 077 && exec \"$0\" --install \"$1\" --prefix \"$2\""
    ${CMAKE_COMMAND} "${BUILD_DIR}" "${prefix}"
  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
foreach(f bin/hdstamp share/man/man1/hdstamp.1.gz share/doc/hdstamp/copyright
    share/doc/hdstamp/changelog.gz)
  if(NOT EXISTS "${prefix}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(GLOB_RECURSE paths LIST_DIRECTORIES true "${prefix}/*")
execute_process(COMMAND "${STAT}" -c "%a %n" ${paths} OUTPUT_VARIABLE modes
  COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" modes "${modes}")
foreach(line IN LISTS modes)
  string(REGEX MATCH "^([0-7]+) (.*)$" _ "${line}")
  set(mode "${CMAKE_MATCH_1}")
  set(path "${CMAKE_MATCH_2}")
  set(folder OFF)
  if(IS_DIRECTORY "${path}")
    set(folder ON)
  endif()
  hdstamp_shipped_mode("${path}" ${folder} want)
  if(NOT mode STREQUAL want)
    message(FATAL_ERROR "installed with mode ${mode}, not ${want}: ${path}")
  endif()
endforeach()
check_decodes("${prefix}/bin/hdstamp")
