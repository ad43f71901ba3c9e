# The manual renders without a single warning.
#   cmake -DGROFF=<groff> -DMANPAGE=<hdstamp.1> -P man_page.cmake
execute_process(COMMAND "${GROFF}" -man -ww -z "${MANPAGE}"
  ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff exited ${status}:\n${warnings}")
endif()
# Its list example keeps the tab between a code and its date.
execute_process(COMMAND "${GROFF}" -man -Tascii -P-cbou "${MANPAGE}"
  OUTPUT_VARIABLE text ERROR_VARIABLE warnings COMMAND_ERROR_IS_FATAL ANY)
if(NOT text MATCHES "\n +05062[ \t]+2004-08-16\n")
  message(FATAL_ERROR "the manual's --list example runs the code into its date:\n${text}")
endif()
