# Writes HEADER with the exact output of `PROGRAM 05062` as a C array.
execute_process(COMMAND "${PROGRAM}" 05062 OUTPUT_VARIABLE report COMMAND_ERROR_IS_FATAL ANY)
string(HEX "${report}" hex)
string(REGEX REPLACE "(..)" "'\\\\x\\1'," bytes "${hex}")
file(WRITE "${HEADER}" "// Generated from `hdstamp 05062`.\n"
  "static const char report[] = {${bytes}};\n")
