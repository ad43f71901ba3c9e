# Static checks run as tests: cmake -DMODE=tidy|format -DTOOL=... -DSOURCE_DIR=...
#   [-DBUILD_DIR=...] -P lint.cmake
# Files are listed when the test runs, so a new file is checked without
# reconfiguring.
if(MODE STREQUAL "format")
  file(GLOB_RECURSE files LIST_DIRECTORIES false
    "${SOURCE_DIR}/calendar/*.h" "${SOURCE_DIR}/calendar/*.cpp"
    "${SOURCE_DIR}/decoder/*.h" "${SOURCE_DIR}/decoder/*.cpp"
    "${SOURCE_DIR}/tests/*.h" "${SOURCE_DIR}/tests/*.cpp"
    "${SOURCE_DIR}/fuzz/*.cpp" "${SOURCE_DIR}/bench/*.cpp")
  execute_process(COMMAND "${TOOL}" --dry-run --Werror ${files} RESULT_VARIABLE failed)
elseif(MODE STREQUAL "tidy")
  # The program's own code, as this build compiles it.
  file(GLOB files LIST_DIRECTORIES false
    "${SOURCE_DIR}/calendar/*.cpp" "${SOURCE_DIR}/decoder/*.cpp")
  if(WITH_FUZZ)
    file(GLOB fuzz_files "${SOURCE_DIR}/fuzz/*.cpp")
    list(APPEND files ${fuzz_files})
  endif()
  set(failed 0)
  foreach(f IN LISTS files)
    execute_process(COMMAND "${TOOL}" --quiet -p "${BUILD_DIR}" "${f}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      set(failed 1)
    endif()
  endforeach()
else()
  message(FATAL_ERROR "MODE must be tidy or format")
endif()
if(NOT failed EQUAL 0)
  message(FATAL_ERROR "${MODE} check failed")
endif()
