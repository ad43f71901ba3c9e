# Ends the wineserver of wine_start.cmake and everything it runs.
#   cmake -DWINESERVER=... -DWINE_LOGS=<folder> -P wine_stop.cmake
include(${CMAKE_CURRENT_LIST_DIR}/wine_server_folder.cmake)
execute_process(COMMAND "${WINESERVER}" --kill INPUT_FILE /dev/null
  OUTPUT_FILE "${WINE_LOGS}/stop.log" ERROR_FILE "${WINE_LOGS}/stop.log")
remove_server_folder()
