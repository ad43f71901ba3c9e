# Cross-builds a platform with its own preset into BUILD_DIR: the release
# program, its unit tests and what it ships (the page, where it ships one).
# Then checks what the program needs at run time: only the libraries its
# toolchain allows (a regular expression over library names; none for a
# static program).
#   cmake -DSOURCE_DIR=<root> -DPRESET=<platform> -DBUILD_DIR=<folder>
#         -DWERROR=<bool> -P build.cmake
execute_process(COMMAND ${CMAKE_COMMAND} --preset ${PRESET} -B "${BUILD_DIR}"
    -DHDSTAMP_WERROR=${WERROR} -DBUILD_TESTING=ON
  WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
execute_process(COMMAND ${CMAKE_COMMAND} --build "${BUILD_DIR}" --parallel ${cores}
  COMMAND_ERROR_IS_FATAL ANY)
include("${BUILD_DIR}/hdstamp-platform.cmake")
if(NOT PLATFORM_CHECK_LIBRARIES OR PLATFORM_OBJDUMP STREQUAL "")
  return() # a format without shared libraries (WebAssembly) or no tool to read it
endif()
execute_process(COMMAND "${PLATFORM_OBJDUMP}" -p "${PLATFORM_PROGRAM}" OUTPUT_VARIABLE headers
  COMMAND_ERROR_IS_FATAL ANY)
# PE imports are "DLL Name: X", ELF ones "NEEDED X".
string(REGEX MATCHALL "(DLL Name:|NEEDED) +[^\n]*" needs "${headers}")
foreach(need IN LISTS needs)
  string(REGEX REPLACE "^(DLL Name:|NEEDED) +" "" library "${need}")
  if(PLATFORM_ALLOWED_LIBRARIES STREQUAL "" OR NOT library MATCHES "^(${PLATFORM_ALLOWED_LIBRARIES})$")
    message(FATAL_ERROR "${PLATFORM_PROGRAM} needs ${library}: it would not run on its own")
  endif()
endforeach()
