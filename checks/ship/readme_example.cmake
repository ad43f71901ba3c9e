# The README's example is what the program prints, byte for byte.
#   cmake -DPROGRAM=<hdstamp> -DREADME=<README.md> -P readme_example.cmake
file(READ "${README}" readme)
string(REGEX MATCH "```\n\\$ hdstamp 05062\n([^`]*)```" block "${readme}")
execute_process(COMMAND "${PROGRAM}" 05062 OUTPUT_VARIABLE out COMMAND_ERROR_IS_FATAL ANY)
if(block STREQUAL "" OR NOT CMAKE_MATCH_1 STREQUAL out)
  message(FATAL_ERROR "README's example:\n${CMAKE_MATCH_1}\nhdstamp 05062 prints:\n${out}")
endif()
