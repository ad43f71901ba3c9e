# 64-bit Windows, cross-built with Debian's MinGW-w64 toolchain (package
# g++-mingw-w64-x86-64) and run under Wine (packages wine wine64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
# The posix thread model: GoogleTest needs std::mutex, which the win32
# model lacks. Programs are linked statically, so none needs the
# winpthread DLL.
find_program(CMAKE_CXX_COMPILER NAMES ${triple}-g++-posix REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${triple}-gcc-posix REQUIRED)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
find_program(CMAKE_RC_COMPILER NAMES ${triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Only DLLs that every Windows has: nothing has to ship beside the exe.
set(HDSTAMP_ALLOWED_LIBRARIES "KERNEL32\\.dll|msvcrt\\.dll|USER32\\.dll|ADVAPI32\\.dll")

# Wine, through a runner that keeps Wine's prefix, home and messages in
# this build tree and out of the program's standard error. Its wineserver
# stays up between runs; HDSTAMP_EMULATOR_STOP ends it, and
# HDSTAMP_EMULATOR_TEST tests the runner's filter.
find_program(HDSTAMP_SH sh)
find_program(HDSTAMP_WINE wine)
find_program(HDSTAMP_FLOCK flock)
if(HDSTAMP_WINE AND HDSTAMP_SH AND HDSTAMP_FLOCK)
  set(runner ${CMAKE_CURRENT_LIST_DIR}/../emulators/wine.sh)
  cmake_path(NORMAL_PATH runner)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${HDSTAMP_SH} ${runner} ${CMAKE_BINARY_DIR}/wine)
  set(HDSTAMP_EMULATOR_STOP ${CMAKE_CROSSCOMPILING_EMULATOR} --stop)
  set(HDSTAMP_EMULATOR_TEST ${CMAKE_COMMAND} -DSH=${HDSTAMP_SH} -DRUNNER=${runner}
    -DWORK_DIR=${CMAKE_BINARY_DIR}/wine-test -P ${CMAKE_CURRENT_LIST_DIR}/../emulators/wine_test.cmake)
endif()
