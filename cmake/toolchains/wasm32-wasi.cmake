# WebAssembly for WASI (preview 1), built with clang and Debian's WASI
# libraries, optimised by Binaryen (package binaryen), and run under node's
# WASI through cmake/emulators/wasi.mjs. The page in web/ is made of this
# program.
#
# Debian packages the C++ runtime for wasm32 per LLVM version, one at a
# time (installing one removes the other): with LLVM N, wasi-libc
# libc++-N-dev-wasm32 libc++abi-N-dev-wasm32 libclang-rt-N-dev-wasm32
# clang-N lld-N. The clang, wasm-ld and llvm-ar taken are those of the
# installed runtime's version, or of HDSTAMP_WASM_LLVM_VERSION where set.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
# The Debian packages its compiler and its emulator need, which .ci/run
# installs: read from this one line (cmake/platforms.cmake), before they
# are there to run this file with, so it holds plain words only.
# LLVM 14's runtime, and llvm-14 for llvm-ar (clang-14 comes with the
# machine; it only recommends llvm-14, which .ci/run does not install);
# node, for the runner, comes with it too; zopfli gzips the program into
# the page.
set(HDSTAMP_DEBIAN_PACKAGES llvm-14 lld-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32
  libclang-rt-14-dev-wasm32 binaryen zopfli)
# CMake has no WASI platform of its own; ours names programs *.wasm.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/../modules)

set(triple wasm32-wasi)
set(wasi_lib /usr/lib/${triple})
# clang finds the WASI headers and libraries by itself, but a missing one
# would go unnoticed: /usr/include stays on its path, and a header WASI
# lacks would come from glibc. So the libraries are required by name.
find_file(HDSTAMP_WASI_LIBC libc.a PATHS ${wasi_lib} NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(HDSTAMP_WASI_LIBCXX libc++abi.a PATHS ${wasi_lib} NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH REQUIRED)
# The runtime's version: Debian links it from /usr/lib/llvm-N.
set(HDSTAMP_WASM_LLVM_VERSION "" CACHE STRING
  "The LLVM version for WebAssembly (empty: that of the installed libc++ for wasm32)")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HDSTAMP_WASM_LLVM_VERSION)
set(llvm "${HDSTAMP_WASM_LLVM_VERSION}")
if(llvm STREQUAL "")
  file(REAL_PATH ${HDSTAMP_WASI_LIBCXX} runtime)
  if(NOT runtime MATCHES "/llvm-([0-9]+)/")
    message(FATAL_ERROR "${HDSTAMP_WASI_LIBCXX} is no LLVM version's (${runtime}): "
      "set HDSTAMP_WASM_LLVM_VERSION")
  endif()
  set(llvm ${CMAKE_MATCH_1})
endif()
set(llvm_bin /usr/lib/llvm-${llvm}/bin)
find_program(CMAKE_CXX_COMPILER NAMES clang++-${llvm} clang++ PATHS ${llvm_bin} NO_DEFAULT_PATH REQUIRED)
find_program(CMAKE_C_COMPILER NAMES clang-${llvm} clang PATHS ${llvm_bin} NO_DEFAULT_PATH REQUIRED) # GoogleTest's build enables C
set(CMAKE_CXX_COMPILER_TARGET ${triple})
set(CMAKE_C_COMPILER_TARGET ${triple})
find_program(HDSTAMP_WASM_LD NAMES wasm-ld PATHS ${llvm_bin} NO_DEFAULT_PATH REQUIRED) # lld-N
# GNU ar cannot index WebAssembly objects.
find_program(CMAKE_AR NAMES llvm-ar PATHS ${llvm_bin} NO_DEFAULT_PATH REQUIRED)
find_program(CMAKE_RANLIB NAMES llvm-ranlib PATHS ${llvm_bin} NO_DEFAULT_PATH REQUIRED)
file(GLOB builtins_dirs /usr/lib/llvm-${llvm}/lib/clang/*/lib/wasi)
find_file(HDSTAMP_WASI_BUILTINS libclang_rt.builtins-wasm32.a
  PATHS ${builtins_dirs} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
# Said once, when the build folder is first configured.
if(NOT DEFINED CACHE{HDSTAMP_WASM_LLVM_TAKEN})
  set(HDSTAMP_WASM_LLVM_TAKEN ${llvm} CACHE INTERNAL "")
  message(STATUS "WebAssembly: LLVM ${llvm} (${CMAKE_CXX_COMPILER}, ${HDSTAMP_WASI_LIBCXX})")
endif()

# Debian's C++ runtime for wasm32 cannot throw: its libc++abi has no
# __cxa_throw. GoogleTest asks for -fexceptions on its own targets; ours
# must hold there too.
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)
set(HDSTAMP_GTEST_OPTIONS -fno-exceptions)
# WASI has no dup2 or mkstemp for GoogleTest to capture a stream with.
set(HDSTAMP_GTEST_DEFINITIONS GTEST_HAS_STREAM_REDIRECTION=0)
# The page carries the program, and its users wait for it on every list:
# optimised for speed where it costs the page few bytes, across the whole
# program, without names, and with wasi-libc's printf that has no floating
# point (nothing here prints a floating-point number). Measured on a table
# of a million codes under node (the program's run, medians of 21 runs in
# turn): -Os with bulk memory ran 17% faster than -Oz, for 270 bytes more
# of the page gzipped; -O3 17% faster again, for 4.8 KB more, past the
# page's ceiling of 40 KiB. Bulk memory makes the program's own copies and
# clears memory.copy and memory.fill, which the engine does at its own
# speed, where wasi-libc's memcpy and memset copied a word at a time; every
# browser the page is made for has it. With it LLVM 14 keeps thread-local
# variables (wasi-libc's errno), and can place them only by the local-exec
# model. CMake appends its -O3 to any _INIT flags, so the cache entry is
# set; clang passes -flto on to the link.
set(CMAKE_CXX_FLAGS_RELEASE "-Os -mbulk-memory -ftls-model=local-exec -flto -DNDEBUG"
  CACHE STRING "Flags for release builds")
set(CMAKE_CXX_STANDARD_LIBRARIES_INIT -lc-printscan-no-floating-point)
# The page runs the program again and again in one instance, where a new
# instance for each run was about half of its own share of a key
# (web/src/program.mjs; bench/web.sh prints that share): it puts back the
# memory the instance began with, and the program's only global, its stack
# pointer, which a run stopped midway leaves lowered, exported for it. wasm-ld
# exports a mutable global only where the objects allow it (every browser the
# page is made for does).
set(CMAKE_CXX_FLAGS_INIT "${CMAKE_CXX_FLAGS_INIT} -mmutable-globals")
set(CMAKE_C_FLAGS_INIT -mmutable-globals)
set(CMAKE_EXE_LINKER_FLAGS_INIT -Wl,--export=__stack_pointer)
# Binaryen's optimiser takes off what LLVM leaves, and strips what the
# program does not need: names, DWARF, the producers' and the features'
# sections. The features stay until then (wasm-ld's --strip-all would take
# them too), so that it knows bulk memory is allowed. A step of every link,
# so that the tests run what ships.
find_program(HDSTAMP_WASM_OPT NAMES wasm-opt REQUIRED)
set(CMAKE_CXX_LINK_EXECUTABLE
  "<CMAKE_CXX_COMPILER> <FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>"
  "${HDSTAMP_WASM_OPT} -O3 --strip-debug --strip-producers --strip-target-features <TARGET> -o <TARGET>")

set(CMAKE_FIND_ROOT_PATH ${wasi_lib})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# What it ships: the page, hdstamp-<version>.html (web/). A WebAssembly
# module links no shared library, and the decoder's unit tests, which
# capture output in POSIX descriptors, do not build; the command-line
# tests cover it.
set(HDSTAMP_SHIPS page)
set(HDSTAMP_DECODER_UNIT_TESTS OFF)
set(HDSTAMP_LINKS_STATIC OFF)

# node 20's own WASI, through a runner that passes the argument bytes
# unchanged and keeps node's messages out of the program's standard error.
# node reads the certificates NODE_EXTRA_CA_CERTS names at every start,
# which on a machine that sets it doubles the time of a short run; the
# program opens no connection, so the emulator starts node without it.
find_program(HDSTAMP_NODE node)
find_program(HDSTAMP_ENV env)
if(HDSTAMP_NODE AND HDSTAMP_ENV)
  set(runner ${CMAKE_CURRENT_LIST_DIR}/../emulators/wasi.mjs)
  cmake_path(NORMAL_PATH runner)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${HDSTAMP_ENV} -u NODE_EXTRA_CA_CERTS ${HDSTAMP_NODE} --no-warnings ${runner})
endif()
