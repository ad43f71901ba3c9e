# WebAssembly for WASI (preview 1), built with clang 14 and Debian's WASI
# libraries (packages wasi-libc libc++-14-dev-wasm32
# libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32, and lld-14),
# optimised by Binaryen (package binaryen), and run under node's WASI
# through cmake/emulators/wasi.mjs. The page in web/ is made of this
# program.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
# CMake has no WASI platform of its own; ours names programs *.wasm.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/../modules)

set(triple wasm32-wasi)
find_program(CMAKE_CXX_COMPILER NAMES clang++-14 REQUIRED)
find_program(CMAKE_C_COMPILER NAMES clang-14 REQUIRED) # GoogleTest's build enables C
set(CMAKE_CXX_COMPILER_TARGET ${triple})
set(CMAKE_C_COMPILER_TARGET ${triple})
find_program(HDSTAMP_WASM_LD NAMES wasm-ld-14 REQUIRED) # clang's linker for wasm (lld-14)
# GNU ar cannot index WebAssembly objects.
find_program(CMAKE_AR NAMES llvm-ar-14 REQUIRED)
find_program(CMAKE_RANLIB NAMES llvm-ranlib-14 REQUIRED)
# clang finds the WASI headers and libraries by itself, but a missing one
# would go unnoticed: /usr/include stays on its path, and a header WASI
# lacks would come from glibc. So the libraries are required by name.
find_file(HDSTAMP_WASI_LIBC libc.a PATHS /usr/lib/${triple} NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(HDSTAMP_WASI_LIBCXX libc++abi.a PATHS /usr/lib/${triple} NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(GLOB builtins_dirs /usr/lib/llvm-14/lib/clang/*/lib/wasi)
find_file(HDSTAMP_WASI_BUILTINS libclang_rt.builtins-wasm32.a
  PATHS ${builtins_dirs} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# Debian's C++ runtime for wasm32 cannot throw: its libc++abi has no
# __cxa_throw.
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)
# The page carries the program, and every byte of it: optimised for size
# across the whole program, without names, and with wasi-libc's printf
# that has no floating point (nothing here prints a floating-point
# number); 47 KB down to 37 KB. CMake appends its -O3 to any _INIT flags,
# so the cache entry is set; clang passes -flto on to the link.
set(CMAKE_CXX_FLAGS_RELEASE "-Os -flto -DNDEBUG" CACHE STRING "Flags for release builds")
set(CMAKE_EXE_LINKER_FLAGS_INIT -Wl,--strip-all)
set(CMAKE_CXX_STANDARD_LIBRARIES_INIT -lc-printscan-no-floating-point)
# Binaryen's optimiser (package binaryen) takes off what LLVM leaves: 37 KB
# down to 32 KB. A step of every link, so that the tests run what ships.
find_program(HDSTAMP_WASM_OPT NAMES wasm-opt REQUIRED)
set(CMAKE_CXX_LINK_EXECUTABLE
  "<CMAKE_CXX_COMPILER> <FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>"
  "${HDSTAMP_WASM_OPT} -Oz <TARGET> -o <TARGET>")

set(CMAKE_FIND_ROOT_PATH /usr/lib/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# node 20's own WASI, through a runner that passes the argument bytes
# unchanged and keeps node's messages out of the program's standard error.
find_program(HDSTAMP_NODE node)
if(HDSTAMP_NODE)
  set(runner ${CMAKE_CURRENT_LIST_DIR}/../emulators/wasi.mjs)
  cmake_path(NORMAL_PATH runner)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${HDSTAMP_NODE} --no-warnings ${runner})
endif()
