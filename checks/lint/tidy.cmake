# clang-tidy finds nothing in the sources of FOLDERS (a regular expression
# of folder names under SOURCE_DIR) as this build compiles them: every one
# of them in its compile database, so only the system sources its platform
# builds. LLVM's run-clang-tidy runs one clang-tidy per core.
#   cmake -DTOOL=<clang-tidy> -DRUNNER=<run-clang-tidy> -DSOURCE_DIR=<root>
#         -DBUILD_DIR=<build> -DFOLDERS=<regex> -P tidy.cmake
file(READ "${BUILD_DIR}/compile_commands.json" database)
string(JSON count LENGTH "${database}")
set(files)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON f GET "${database}" ${i} file)
  cmake_path(NORMAL_PATH f)
  if(f MATCHES "^${SOURCE_DIR}/(${FOLDERS})/")
    list(APPEND files "${f}")
  endif()
endforeach()
if(NOT files)
  message(FATAL_ERROR "no source of ${FOLDERS} in ${BUILD_DIR}/compile_commands.json")
endif()
list(REMOVE_DUPLICATES files)
# run-clang-tidy takes regular expressions (Python's) that a file name
# must match: each file, its name's special characters escaped.
set(patterns)
foreach(f IN LISTS files)
  string(REGEX REPLACE "([][.*+?^$(){}|\\])" "\\\\\\1" pattern "${f}")
  list(APPEND patterns "^${pattern}$")
endforeach()
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
execute_process(COMMAND "${RUNNER}" -quiet -clang-tidy-binary "${TOOL}" -p "${BUILD_DIR}"
    -j ${cores} ${patterns}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "clang-tidy found problems (above) in ${FOLDERS}")
endif()
