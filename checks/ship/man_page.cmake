# The manual renders without a single warning.
#   cmake -DGROFF=<groff> -DMANPAGE=<hdstamp.1> -P man_page.cmake
execute_process(COMMAND "${GROFF}" -man -ww -z "${MANPAGE}"
  ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff exited ${status}:\n${warnings}")
endif()
