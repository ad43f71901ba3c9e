# Cross-builds the release program with a toolchain file into BUILD_DIR and
# checks what it needs at run time: only the libraries ALLOWED names (a
# regular expression over DLL names; empty for a static program).
#   cmake -DSOURCE_DIR=<root> -DBUILD_DIR=<folder> -DTOOLCHAIN=<file>
#         -DWERROR=<bool> -DOBJDUMP=<the target's objdump> -DPROGRAM=<name>
#         [-DALLOWED=<regex>] -P build.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${BUILD_DIR}"
    --toolchain "${TOOLCHAIN}" -DCMAKE_BUILD_TYPE=Release -DHDSTAMP_WERROR=${WERROR}
    -DBUILD_TESTING=OFF
  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build "${BUILD_DIR}" COMMAND_ERROR_IS_FATAL ANY)
set(program "${BUILD_DIR}/decoder/${PROGRAM}")
execute_process(COMMAND "${OBJDUMP}" -p "${program}" OUTPUT_VARIABLE headers
  COMMAND_ERROR_IS_FATAL ANY)
# PE imports are "DLL Name: X", ELF ones "NEEDED X".
string(REGEX MATCHALL "(DLL Name:|NEEDED) +[^\n]*" needs "${headers}")
foreach(need IN LISTS needs)
  string(REGEX REPLACE "^(DLL Name:|NEEDED) +" "" library "${need}")
  if(ALLOWED STREQUAL "" OR NOT library MATCHES "^(${ALLOWED})$")
    message(FATAL_ERROR "${program} needs ${library}: it would not run on its own")
  endif()
endforeach()
