# What a toolchain file finds on this machine, without configuring a build:
# its compiler, the system it builds for and the emulator that runs the
# result here. Writes them as CMake code to OUT; fails with the toolchain's
# own message where its compiler is missing.
#   cmake -DTOOLCHAIN=<file> -DBUILD_DIR=<its build folder> -DOUT=<file>
#         -P probe_toolchain.cmake
set(CMAKE_BINARY_DIR "${BUILD_DIR}")
include("${TOOLCHAIN}")
set(text "")
foreach(var IN ITEMS CMAKE_SYSTEM_NAME CMAKE_SYSTEM_PROCESSOR CMAKE_CXX_COMPILER
    CMAKE_CROSSCOMPILING_EMULATOR HDSTAMP_EMULATOR_STOP HDSTAMP_EMULATOR_TEST)
  string(APPEND text "set(PLATFORM_${var} [==[${${var}}]==])\n")
endforeach()
file(WRITE "${OUT}" "${text}")
