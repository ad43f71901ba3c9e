# A cross build describes its program for the checks of the machine that
# builds it, which run the program through the platform's emulator, and
# for the release, which ships it:
#   hdstamp-command        the line end the program writes ("lf" or "crlf"),
#                          then the words that start it, one a line: the
#                          emulator's, then the program's path;
#   hdstamp-platform.cmake the same as CMake variables, with what the
#                          program may need at run time and what the
#                          platform ships (its toolchain file says).
string(REPLACE ";" "\n" emulator_lines "${CMAKE_CROSSCOMPILING_EMULATOR}")
if(NOT emulator_lines STREQUAL "")
  string(APPEND emulator_lines "\n")
endif()
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/hdstamp-command
  CONTENT "${HDSTAMP_LINE_END}\n${emulator_lines}$<TARGET_FILE:hdstamp>\n")
if(DEFINED HDSTAMP_ALLOWED_LIBRARIES)
  set(check_libraries ON)
else()
  set(check_libraries OFF) # a format without shared libraries
endif()
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/hdstamp-platform.cmake CONTENT "\
set(PLATFORM_PROGRAM \"$<TARGET_FILE:hdstamp>\")
set(PLATFORM_EMULATOR \"${CMAKE_CROSSCOMPILING_EMULATOR}\")
set(PLATFORM_OBJDUMP \"${CMAKE_OBJDUMP}\")
set(PLATFORM_CHECK_LIBRARIES ${check_libraries})
set(PLATFORM_ALLOWED_LIBRARIES [==[${HDSTAMP_ALLOWED_LIBRARIES}]==])
set(PLATFORM_SHIPS \"${HDSTAMP_SHIPS}\")
set(PLATFORM_ARCHIVE_NAME \"${HDSTAMP_ARCHIVE_NAME}\")
set(PLATFORM_PAGE \"${HDSTAMP_PAGE}\")
")
