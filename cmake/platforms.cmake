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

# hdstamp_toolchain_packages(<toolchain file> <out>): the Debian packages a
# toolchain file names in its set(HDSTAMP_DEBIAN_PACKAGES ...), read as
# text: the file itself cannot run before they are installed.
function(hdstamp_toolchain_packages file out)
  file(READ "${file}" text)
  set(packages)
  if(text MATCHES "\nset\\(HDSTAMP_DEBIAN_PACKAGES([^)]*)\\)")
    string(STRIP "${CMAKE_MATCH_1}" words)
    string(REGEX REPLACE "[ \t\r\n]+" ";" packages "${words}")
  endif()
  set(${out} "${packages}" PARENT_SCOPE)
endfunction()

# hdstamp_preset_packages(<out>): the Debian packages of the toolchain files
# that any configure preset names, the platforms' and the checks' alike.
function(hdstamp_preset_packages out)
  set(root "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/..")
  cmake_path(NORMAL_PATH root)
  file(READ "${root}/CMakePresets.json" presets)
  string(JSON count LENGTH "${presets}" configurePresets)
  math(EXPR last "${count} - 1")
  set(all)
  foreach(i RANGE ${last})
    string(JSON file ERROR_VARIABLE none GET "${presets}" configurePresets ${i} toolchainFile)
    if(none STREQUAL "NOTFOUND")
      string(REPLACE "\${sourceDir}/" "${root}" file "${file}")
      hdstamp_toolchain_packages("${file}" packages)
      list(APPEND all ${packages})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES all)
  set(${out} "${all}" PARENT_SCOPE)
endfunction()

# As a script, prints one a line, for shell loops, the platform presets:
#   cmake -P cmake/platforms.cmake
# or the Debian packages that the presets' toolchain files name:
#   cmake -DPRINT=packages -P cmake/platforms.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(PRINT STREQUAL "packages")
    hdstamp_preset_packages(names)
  else()
    hdstamp_platforms(names)
  endif()
  string(REPLACE ";" "\n" lines "${names}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${lines}")
endif()
