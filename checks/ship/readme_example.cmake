# The README's examples are what the program prints, byte for byte. An
# example is a fenced block whose first line begins with "$ ": each line
# "$ COMMAND" is followed by what COMMAND prints, standard output and
# standard error in one stream, as a terminal shows them. Each command runs
# with sh, in a folder of the build tree that holds the small files the
# examples name (written below), with the program's folder first on PATH;
# its exit status is not looked at (a list with a refused line ends with 1).
# The report of 05062 is among them, and is also compared with the
# program's own output, run without a shell.
#   cmake -DPROGRAM=<hdstamp> -DSH=<sh> -DREADME=<README.md> -DWORK_DIR=<folder>
#         -P readme_example.cmake
file(READ "${README}" readme)

string(REGEX MATCH "```\n\\$ hdstamp 05062\n([^`]*)```" block "${readme}")
execute_process(COMMAND "${PROGRAM}" 05062 OUTPUT_VARIABLE out COMMAND_ERROR_IS_FATAL ANY)
if(block STREQUAL "" OR NOT CMAKE_MATCH_1 STREQUAL out)
  message(FATAL_ERROR "README's example:\n${CMAKE_MATCH_1}\nhdstamp 05062 prints:\n${out}")
endif()

# The files the examples name.
set(files "${WORK_DIR}/files")
set(commands "${WORK_DIR}/commands")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${files}" "${commands}")
file(WRITE "${files}/inventory.csv" "Serial,Model,Date Code,Note
5QM00001,ST3500418AS,05062,ok
5QM00002,ST380011A,9853,\"two lines
of note\"
5QM00003,ST3500418AS,n/a,\"label torn\"
")

cmake_path(GET PROGRAM PARENT_PATH program_dir)
set(ENV{PATH} "${program_dir}:$ENV{PATH}")
set(ENV{LC_ALL} C)

# The blocks are found by their fences, never as CMake lists: the text
# holds semicolons and brackets.
set(rest "\n${readme}")
set(count 0)
set(failures "")
set(ran_05062 OFF)
string(FIND "${rest}" "\n```\n$ " at)
while(NOT at EQUAL -1)
  math(EXPR from "${at} + 5")
  string(SUBSTRING "${rest}" ${from} -1 rest)
  string(FIND "${rest}" "\n```" end)
  if(end EQUAL -1)
    message(FATAL_ERROR "README: an example's block is never closed:\n${rest}")
  endif()
  math(EXPR length "${end} + 1")
  string(SUBSTRING "${rest}" 0 ${length} block)
  string(SUBSTRING "${rest}" ${length} -1 rest)

  # Each command and what it prints, up to the next command.
  while(NOT block STREQUAL "")
    string(FIND "${block}" "\n" line_end)
    math(EXPR command_length "${line_end} - 2")
    string(SUBSTRING "${block}" 2 ${command_length} command)
    math(EXPR from "${line_end} + 1")
    string(SUBSTRING "${block}" ${from} -1 block)
    string(FIND "\n${block}" "\n$ " next)
    if(next EQUAL -1)
      set(expected "${block}")
      set(block "")
    else()
      string(SUBSTRING "${block}" 0 ${next} expected)
      string(SUBSTRING "${block}" ${next} -1 block)
    endif()

    math(EXPR count "${count} + 1")
    if(command STREQUAL "hdstamp 05062")
      set(ran_05062 ON)
    endif()
    set(script "${commands}/example-${count}.sh")
    file(WRITE "${script}" "exec 2>&1\n${command}\n")
    execute_process(COMMAND "${SH}" "${script}" WORKING_DIRECTORY "${files}"
      OUTPUT_VARIABLE printed RESULT_VARIABLE status TIMEOUT 60)
    if(NOT status MATCHES "^[0-9]+$")
      string(APPEND failures "\n$ ${command}\ndid not end: ${status}\n")
    elseif(NOT printed STREQUAL expected)
      string(APPEND failures "\n$ ${command}\nThe README says:\n${expected}It prints:\n${printed}")
    endif()
  endwhile()
  string(FIND "${rest}" "\n```\n$ " at)
endwhile()

if(NOT ran_05062)
  message(FATAL_ERROR "README: no example block of the form ```\n$ COMMAND\nOUTPUT\n``` "
    "ran hdstamp 05062")
endif()
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "README: examples that are not what the program prints:${failures}")
endif()
message(STATUS "README: ${count} examples, each what the program prints")
