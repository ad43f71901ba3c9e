# 64-bit Arm Linux, cross-built with Debian's cross toolchain (package
# g++-aarch64-linux-gnu), run under qemu-user (package qemu-user). The
# program is linked statically; the test programs are not, and find the
# Arm C and C++ libraries in the cross toolchain's own root.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
# The Debian packages its compiler and its emulator need, which .ci/run
# installs: read from this one line (cmake/platforms.cmake), before they
# are there to run this file with, so it holds plain words only.
set(HDSTAMP_DEBIAN_PACKAGES g++-aarch64-linux-gnu qemu-user)

set(triple aarch64-linux-gnu)
find_program(CMAKE_CXX_COMPILER NAMES ${triple}-g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${triple}-gcc REQUIRED) # GoogleTest's build enables C

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# What it ships: a Debian package for this architecture (cpack would
# otherwise ask dpkg, which names the build machine's).
set(HDSTAMP_SHIPS deb)
set(HDSTAMP_DEBIAN_ARCH arm64)
# Static: it needs no library at all.
set(HDSTAMP_ALLOWED_LIBRARIES "")

find_program(HDSTAMP_QEMU_AARCH64 qemu-aarch64)
if(HDSTAMP_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${HDSTAMP_QEMU_AARCH64} -L ${CMAKE_FIND_ROOT_PATH})
endif()
