# Every C++ source is formatted as .clang-format says.
#   cmake -DTOOL=<clang-format> -DSOURCE_DIR=<root> -P format.cmake
# Files are listed when the test runs, so a new file is checked without
# reconfiguring.
file(GLOB_RECURSE files LIST_DIRECTORIES false
  "${SOURCE_DIR}/calendar/*.h" "${SOURCE_DIR}/calendar/*.cpp"
  "${SOURCE_DIR}/decoder/*.h" "${SOURCE_DIR}/decoder/*.cpp"
  "${SOURCE_DIR}/tests/*.h" "${SOURCE_DIR}/tests/*.cpp"
  "${SOURCE_DIR}/fuzz/*.cpp" "${SOURCE_DIR}/bench/*.cpp")
execute_process(COMMAND "${TOOL}" --dry-run --Werror ${files} RESULT_VARIABLE failed)
if(NOT failed EQUAL 0)
  message(FATAL_ERROR "clang-format: the files above are not formatted")
endif()
