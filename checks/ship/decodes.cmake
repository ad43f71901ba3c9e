# check_decodes(<program> [<runner>]): the program, started by runner where
# one is given (an emulator), prints the report of 05062.
function(check_decodes program)
  execute_process(COMMAND ${ARGN} "${program}" 05062
    OUTPUT_VARIABLE out RESULT_VARIABLE status)
  string(FIND "${out}" "\n05062 is the Seagate disk manufacture date to convert\n" at)
  string(FIND "${out}" "is 08/16/2004  +-1 day for leap years\n" result_at)
  if(NOT status EQUAL 0 OR NOT at EQUAL 0 OR result_at EQUAL -1)
    message(FATAL_ERROR "${program} 05062 exited ${status} and printed:\n${out}")
  endif()
endfunction()
