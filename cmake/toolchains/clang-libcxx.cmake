# clang++ with LLVM's libc++, the standard library of macOS and the BSDs
# (Debian packages clang and libc++-14-dev libc++abi-14-dev). Everything in
# the build, GoogleTest included, must use the same standard library, so
# this is a toolchain choice rather than a flag of the project's targets.
# GoogleTest's build also enables C, whose links see the same flags.
# The Debian packages its compiler and its emulator need, which .ci/run
# installs: read from this one line (cmake/platforms.cmake), before they
# are there to run this file with, so it holds plain words only.
set(HDSTAMP_DEBIAN_PACKAGES clang libc++-14-dev libc++abi-14-dev)
find_program(CMAKE_CXX_COMPILER NAMES clang++ clang++-14 REQUIRED)
find_program(CMAKE_C_COMPILER NAMES clang clang-14 REQUIRED)
set(CMAKE_CXX_FLAGS_INIT "-stdlib=libc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-stdlib=libc++")
