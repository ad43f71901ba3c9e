# Every table of figures in the README (a table with a "goal" column) names
# the command that measures its figures in the text just before it, so
# that each figure can be measured again.
#   cmake -DREADME=<README.md> -P readme_figures.cmake
file(READ "${README}" rest)
set(count 0)
while(rest MATCHES "\n( *\\|[^\n]*\\| goal \\|)\n")
  set(header "${CMAKE_MATCH_1}")
  string(FIND "${rest}" "${header}" at)
  # The 800 characters before the table: the text that introduces it.
  set(from 0)
  if(at GREATER 800)
    math(EXPR from "${at} - 800")
  endif()
  math(EXPR length "${at} - ${from}")
  string(SUBSTRING "${rest}" ${from} ${length} before)
  if(NOT before MATCHES "bench/[a-z]+\\.sh")
    message(FATAL_ERROR "README: a table of figures names no command that measures them:\n${header}")
  endif()
  math(EXPR count "${count} + 1")
  string(LENGTH "${header}" skip)
  math(EXPR next "${at} + ${skip}")
  string(SUBSTRING "${rest}" ${next} -1 rest)
endwhile()
if(count EQUAL 0)
  message(FATAL_ERROR "README: no table of figures found")
endif()
message(STATUS "README: ${count} tables of figures, each with its command")
