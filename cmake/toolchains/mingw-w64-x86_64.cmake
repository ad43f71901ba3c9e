# 64-bit Windows, cross-built with Debian's MinGW-w64 toolchain (package
# g++-mingw-w64-x86-64) and run under Wine (packages wine wine64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
# The Debian packages its compiler and its emulator need, which .ci/run
# installs: read from this one line (cmake/platforms.cmake), before they
# are there to run this file with, so it holds plain words only.
set(HDSTAMP_DEBIAN_PACKAGES g++-mingw-w64-x86-64 wine wine64 util-linux)

set(triple x86_64-w64-mingw32)
# The posix thread model: GoogleTest needs std::mutex, which the win32
# model lacks. Programs are linked statically, so none needs the
# winpthread DLL.
find_program(CMAKE_CXX_COMPILER NAMES ${triple}-g++-posix REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${triple}-gcc-posix REQUIRED)
# The PE header would otherwise hold the time of the link.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
set(HDSTAMP_LINKS_STATIC ON)
find_program(CMAKE_RC_COMPILER NAMES ${triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# What it ships: hdstamp-<version>-win64.zip, the program with its
# licence and a short readme; no manual page, which Windows cannot read.
set(HDSTAMP_SHIPS zip)
set(HDSTAMP_ARCHIVE_NAME win64)
set(HDSTAMP_INSTALLS_MANUAL OFF)
# The Windows sources of decoder/system/; the program's entry is wmain,
# which takes the command line as UTF-16.
set(HDSTAMP_SYSTEM windows)
set(HDSTAMP_ENTRY_LINK_OPTIONS -municode)
# Text streams end lines with CR LF.
set(HDSTAMP_LINE_END crlf)
# The decoder's unit tests capture output in POSIX memory streams and
# descriptors, which Windows lacks; the command-line tests cover it.
set(HDSTAMP_DECODER_UNIT_TESTS OFF)
# Only DLLs that every Windows has: nothing has to ship beside the exe.
set(HDSTAMP_ALLOWED_LIBRARIES "KERNEL32\\.dll|msvcrt\\.dll|USER32\\.dll|ADVAPI32\\.dll")

# Wine, through a runner that keeps Wine's prefix, home and logs in this
# build tree (wine/, its logs in wine/logs/) and Wine's own messages out of
# the program's standard error, Wine run with its address layout fixed
# (util-linux's flock and setarch); a run in which Wine says that the
# program crashed, lost its server or could not start fails with status 125
# and says so. Its wineserver stays up between runs, with Wine's services,
# which a run of the program itself starts (hdstamp 05062, where decoder/
# builds it); HDSTAMP_EMULATOR_STOP ends them all, and HDSTAMP_EMULATOR_TEST
# tests how the runner sorts Wine's lines from the program's.
find_program(HDSTAMP_SH sh)
find_program(HDSTAMP_WINE wine)
find_program(HDSTAMP_FLOCK flock)
find_program(HDSTAMP_SETARCH setarch)
if(HDSTAMP_WINE AND HDSTAMP_SH AND HDSTAMP_FLOCK AND HDSTAMP_SETARCH)
  set(runner ${CMAKE_CURRENT_LIST_DIR}/../emulators/wine.sh)
  cmake_path(NORMAL_PATH runner)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${HDSTAMP_SH} ${runner} ${CMAKE_BINARY_DIR}/wine
    --warm-up=${CMAKE_BINARY_DIR}/decoder/hdstamp.exe)
  set(HDSTAMP_EMULATOR_STOP ${CMAKE_CROSSCOMPILING_EMULATOR} --stop)
  set(HDSTAMP_EMULATOR_TEST ${CMAKE_COMMAND} -DSH=${HDSTAMP_SH} -DRUNNER=${runner}
    -DWORK_DIR=${CMAKE_BINARY_DIR}/wine-test -P ${CMAKE_CURRENT_LIST_DIR}/../emulators/wine_test.cmake)
  # The longest any test of the platform may take, its build included
  # (two minutes on two busy cores): the runner's own waits are bounded
  # (the lock 300 s, each step of Wine's start 300 s), and a test that
  # hangs fails in this time rather than in CTest's 1500 s.
  set(HDSTAMP_EMULATOR_TIMEOUT 900)
endif()
