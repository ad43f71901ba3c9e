# What a toolchain file finds on this machine, without configuring a build:
# its compiler, the emulator that runs the result here, and what the
# platform ships. Writes them as CMake code to OUT; fails with the
# toolchain's own message where its compiler is missing.
#   cmake -DTOOLCHAIN=<file> -DBUILD_DIR=<its build folder> -DOUT=<file>
#         -P probe_toolchain.cmake
# The policies of a configure, so that find_program finds what a build
# would (a file it cannot execute is no program).
cmake_minimum_required(VERSION 3.25)
set(CMAKE_BINARY_DIR "${BUILD_DIR}")
include("${TOOLCHAIN}")
set(text "")
foreach(var IN ITEMS CMAKE_CXX_COMPILER CMAKE_CROSSCOMPILING_EMULATOR
    HDSTAMP_EMULATOR_STOP HDSTAMP_EMULATOR_TEST HDSTAMP_EMULATOR_TIMEOUT HDSTAMP_SHIPS
    HDSTAMP_DEBIAN_ARCH)
  string(APPEND text "set(PLATFORM_${var} [==[${${var}}]==])\n")
endforeach()
file(WRITE "${OUT}" "${text}")
