# The platforms hdstamp is built for beside the machine that builds it, as
# CMakePresets.json names them: every configure preset that inherits the
# hidden preset "platform". A platform is its preset and the toolchain file
# the preset names, which says all the build knows of it (see the top
# CMakeLists.txt); the checks, the release and CI find it here, so that a
# new platform needs no other build file.

# hdstamp_platforms(<out>): the names of the platform presets.
function(hdstamp_platforms out)
  file(READ "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../CMakePresets.json" presets)
  string(JSON count LENGTH "${presets}" configurePresets)
  math(EXPR last "${count} - 1")
  set(names)
  foreach(i RANGE ${last})
    string(JSON name GET "${presets}" configurePresets ${i} name)
    string(JSON inherits ERROR_VARIABLE none GET "${presets}" configurePresets ${i} inherits)
    if(inherits STREQUAL "platform")
      list(APPEND names "${name}")
    endif()
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# hdstamp_platform_toolchain(<preset> <out>): the toolchain file of a
# platform preset, with ${sourceDir} resolved.
function(hdstamp_platform_toolchain preset out)
  set(root "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/..")
  cmake_path(NORMAL_PATH root)
  file(READ "${root}/CMakePresets.json" presets)
  string(JSON count LENGTH "${presets}" configurePresets)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON name GET "${presets}" configurePresets ${i} name)
    if(name STREQUAL preset)
      string(JSON file GET "${presets}" configurePresets ${i} toolchainFile)
      string(REPLACE "\${sourceDir}/" "${root}" file "${file}")
      set(${out} "${file}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no configure preset ${preset}")
endfunction()

# As a script, prints the platform presets one a line, for shell loops:
#   cmake -P cmake/platforms.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  hdstamp_platforms(names)
  string(REPLACE ";" "\n" lines "${names}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${lines}")
endif()
