# The Wine runner keeps only Wine's own lines out of standard error: the
# line of a flaky run that prompted the filter goes, the program's own
# messages stay, whatever they hold.
#   cmake -DSH=<sh> -DRUNNER=<wine.sh> -DWORK_DIR=<folder> -P wine_test.cmake
set(program_lines "hdstamp: 0506\\x0a99999999999: day field out of range\r\nhdstamp: write error\nwinery\nerr\n")
set(wine_lines "wine: Unhandled page fault on read access to 0000000000000008 at address \
000000031CAA2391 (thread 0084), starting debugger...
0084:err:module:import_dll Library foo.dll not found
fixme:ntdll:NtQuerySystemInformation info_class 0
wineserver: using server-side synchronization.
")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/mixed" "${wine_lines}${program_lines}${wine_lines}")
file(WRITE "${WORK_DIR}/expected" "${program_lines}")
# Compared as files: CMake's own reading would drop the CR.
execute_process(COMMAND "${SH}" "${RUNNER}" --filter INPUT_FILE "${WORK_DIR}/mixed"
  OUTPUT_FILE "${WORK_DIR}/kept" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK_DIR}/kept" "${WORK_DIR}/expected"
  RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  file(READ "${WORK_DIR}/kept" kept)
  message(FATAL_ERROR "the filter kept:\n${kept}\ninstead of:\n${program_lines}")
endif()
