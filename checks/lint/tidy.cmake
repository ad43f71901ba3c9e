# clang-tidy finds nothing in the program's own code, as this build
# compiles it, and in the fuzz targets where the build has them.
#   cmake -DTOOL=<clang-tidy> -DSOURCE_DIR=<root> -DBUILD_DIR=<build>
#         -DWITH_FUZZ=<bool> -P tidy.cmake
file(GLOB files LIST_DIRECTORIES false
  "${SOURCE_DIR}/calendar/*.cpp" "${SOURCE_DIR}/decoder/*.cpp")
if(WITH_FUZZ)
  file(GLOB fuzz_files "${SOURCE_DIR}/fuzz/*.cpp")
  list(APPEND files ${fuzz_files})
endif()
set(failed)
foreach(f IN LISTS files)
  execute_process(COMMAND "${TOOL}" --quiet -p "${BUILD_DIR}" "${f}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    list(APPEND failed "${f}")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "clang-tidy found problems in ${failed}")
endif()
