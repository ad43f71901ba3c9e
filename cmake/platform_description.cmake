# A cross build describes its program for the checks of the machine that
# builds it, which run the program through the platform's emulator:
#   hdstamp-command        the line end the program writes ("lf" or "crlf"),
#                          then the words that start it, one a line: the
#                          emulator's, then the program's path;
#   hdstamp-platform.cmake the same as CMake variables, with what the
#                          program may need at run time.
if(WIN32)
  set(line_end crlf)
else()
  set(line_end lf)
endif()
string(REPLACE ";" "\n" emulator_lines "${CMAKE_CROSSCOMPILING_EMULATOR}")
if(NOT emulator_lines STREQUAL "")
  string(APPEND emulator_lines "\n")
endif()
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/hdstamp-command
  CONTENT "${line_end}\n${emulator_lines}$<TARGET_FILE:hdstamp>\n")
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/hdstamp-platform.cmake CONTENT "\
set(PLATFORM_SYSTEM \"${CMAKE_SYSTEM_NAME}\")
set(PLATFORM_PROCESSOR \"${CMAKE_SYSTEM_PROCESSOR}\")
set(PLATFORM_PROGRAM \"$<TARGET_FILE:hdstamp>\")
set(PLATFORM_EMULATOR \"${CMAKE_CROSSCOMPILING_EMULATOR}\")
set(PLATFORM_OBJDUMP \"${CMAKE_OBJDUMP}\")
set(PLATFORM_ALLOWED_LIBRARIES [==[${HDSTAMP_ALLOWED_LIBRARIES}]==])
")
