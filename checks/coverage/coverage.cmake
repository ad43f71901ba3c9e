# What the tests run of the program's own code (calendar/ and decoder/),
# against the goals below: in a build with gcov's counters (the coverage
# preset), it clears the counters, runs the unit, command-line and ship
# tests (not the slow release, nor the platforms' or the browsers' tests,
# which build and run other builds), then reports with gcovr and fails
# below a goal. Its reports: every file's lines and branches, with the
# lines that miss (a branch report lists the lines whose branches were not
# all taken).
#   cmake -DSOURCE_DIR=<root> -DBUILD_DIR=<build> -DGCOVR=<gcovr> -DGCOV=<gcov>
#         -P coverage.cmake
# Everything it writes goes in BUILD_DIR.

# The goals, in percent of the lines and of the branches that count.
set(lines_goal 100)
set(branches_goal 95)

# Branches that only the compiler wrote do not count: those of exception
# handling (a throw's own unwinding) and those on lines with no code of
# the source's (gcov's "unreachable" ones).
set(branch_options --exclude-throw-branches --exclude-unreachable-branches)

if(DEFINED ENV{HDSTAMP_COVERAGE_RUN})
  message(FATAL_ERROR "the coverage check ran inside its own test run: its label must be left out")
endif()

# Counters of an earlier run would count it too, so the run starts
# without any. It leaves none either (what they said is kept in
# coverage/coverage.json): the build runs the program too (the benchmark's
# floor captures its report), and counters of an older build of the code
# would make it warn of their checksums.
function(clear_counters)
  file(GLOB_RECURSE counters "${BUILD_DIR}/*.gcda")
  if(counters)
    file(REMOVE ${counters})
  endif()
endfunction()
clear_counters()

cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env HDSTAMP_COVERAGE_RUN=1
          ${CMAKE_CTEST_COMMAND} --test-dir "${BUILD_DIR}" --parallel ${cores}
          --label-regex "^(unit|cli|ship)$" --label-exclude "^(slow|coverage)$"
          --output-on-failure --no-tests=error
  RESULT_VARIABLE tested OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT tested EQUAL 0)
  clear_counters()
  message(FATAL_ERROR "the tests failed, so their coverage would mean nothing:\n${log}")
endif()
string(REGEX MATCH "[0-9]+% tests passed[^\n]*" passed "${log}")
message("${passed}")

# gcov runs in BUILD_DIR (the object directory), never in the sources:
# gcovr writes gcov's files where it runs it. The data are read once, into
# a JSON file, which the reports then read.
set(out "${BUILD_DIR}/coverage")
file(MAKE_DIRECTORY "${out}")
set(gcovr "${GCOVR}" --root "${SOURCE_DIR}" --gcov-executable "${GCOV}")
execute_process(
  COMMAND ${gcovr} --object-directory "${BUILD_DIR}"
          --filter "${SOURCE_DIR}/calendar/" --filter "${SOURCE_DIR}/decoder/"
          ${branch_options} --json "${out}/coverage.json" "${BUILD_DIR}"
  WORKING_DIRECTORY "${BUILD_DIR}" RESULT_VARIABLE read)
clear_counters()
if(NOT read EQUAL 0)
  message(FATAL_ERROR "gcovr could not read the counters")
endif()
message("Lines: what was not run")
execute_process(COMMAND ${gcovr} --add-tracefile "${out}/coverage.json" --txt
  WORKING_DIRECTORY "${BUILD_DIR}" COMMAND_ERROR_IS_FATAL ANY)
message("Branches: the lines with a branch not taken")
execute_process(COMMAND ${gcovr} --add-tracefile "${out}/coverage.json" --txt --branches
  WORKING_DIRECTORY "${BUILD_DIR}" COMMAND_ERROR_IS_FATAL ANY)
# gcovr says what it found and exits non-zero below a goal.
execute_process(COMMAND ${gcovr} --add-tracefile "${out}/coverage.json" --print-summary
          --output "${out}/coverage.txt"
          --fail-under-line ${lines_goal} --fail-under-branch ${branches_goal}
  WORKING_DIRECTORY "${BUILD_DIR}" RESULT_VARIABLE met)
if(NOT met EQUAL 0)
  message(FATAL_ERROR "below the goals: ${lines_goal}% of the lines, ${branches_goal}% of the branches")
endif()
message("The goals are met: ${lines_goal}% of the lines, ${branches_goal}% of the branches")
