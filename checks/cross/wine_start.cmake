# Makes a fresh Wine prefix in WINEPREFIX, lets it settle, then starts a
# wineserver that stays up until wine_stop.cmake, with Wine's own processes
# already running, so that the tests see only the program. Wine's own
# output goes to WINE_LOGS.
#   cmake -DWINE=... -DWINEBOOT=... -DWINESERVER=... -DWINE_LOGS=<folder>
#         -DEXE=<hdstamp.exe> -P wine_start.cmake   (with WINEPREFIX and HOME set)
include(${CMAKE_CURRENT_LIST_DIR}/wine_server_folder.cmake)
remove_server_folder() # of an earlier run that did not end cleanly
file(REMOVE_RECURSE "$ENV{WINEPREFIX}")
file(MAKE_DIRECTORY "$ENV{HOME}")
# Wine starts processes of its own (services, device drivers) that outlive
# the program that started them and write to the standard streams they
# inherited. Started here, they write to the log, never into the output of
# a test.
file(MAKE_DIRECTORY "${WINE_LOGS}")
foreach(step IN ITEMS init settle serve first-run)
  set(quiet_${step} INPUT_FILE /dev/null
    OUTPUT_FILE "${WINE_LOGS}/${step}.log" ERROR_FILE "${WINE_LOGS}/${step}.log")
endforeach()
execute_process(COMMAND "${WINEBOOT}" --init ${quiet_init} COMMAND_ERROR_IS_FATAL ANY)
# Wait until the prefix is written and its server has gone.
execute_process(COMMAND "${WINESERVER}" --wait ${quiet_settle})
execute_process(COMMAND "${WINESERVER}" --persistent ${quiet_serve} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${WINE}" "${EXE}" 05062 ${quiet_first-run} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(READ "${WINE_LOGS}/first-run.log" log)
  message(FATAL_ERROR "wine ${EXE} 05062 exited ${status}:\n${log}")
endif()
