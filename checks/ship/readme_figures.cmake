# A run's figures vary from machine to machine and from run to run, so no
# user's text holds them: the README holds no table of figures (a table
# whose header names a goal or a measured figure) and no time, size in KiB
# or count of instructions. The goals are the maintainers', in
# CONTRIBUTING.md, where every table of goals (a table with a "goal"
# column) names the command that measures them, a bench/*.sh script, in the
# text between it and the heading or table before it, and has no column of
# measured figures.
#   cmake -DREADME=<README.md> -DCONTRIBUTING=<CONTRIBUTING.md> -P readme_figures.cmake
file(READ "${README}" readme)
file(READ "${CONTRIBUTING}" contributing)

# The README. Its lines are looked at one at a time through regular
# expressions over the whole text, never as a CMake list (a line may hold a
# semicolon).
set(figure "[0-9](\\.[0-9]+)? ?(ms|KiB|MiB|GiB|KB|MB|GB)([^A-Za-z0-9]|$)|[0-9] instructions")
set(rest "\n${readme}")
set(found "")
while(rest MATCHES "\n(\\|[^\n]*)")
  set(row "${CMAKE_MATCH_1}")
  if(row MATCHES "\\| *([Gg]oals?|[Mm]easured|[Ff]igures?) *\\|"
     OR row MATCHES "${figure}|[0-9][0-9,]* bytes|[0-9](\\.[0-9]+)?x( |\\|)")
    string(APPEND found "\n  ${row}")
  endif()
  string(FIND "${rest}" "\n${row}" at)
  string(LENGTH "\n${row}" skip)
  math(EXPR next "${at} + ${skip}")
  string(SUBSTRING "${rest}" ${next} -1 rest)
endwhile()
if(readme MATCHES "${figure}")
  string(APPEND found "\n  ${CMAKE_MATCH_0} (in the text)")
endif()
if(NOT found STREQUAL "")
  message(FATAL_ERROR "README: figures of a run, which belong in CONTRIBUTING.md with the "
    "command that measures them:${found}")
endif()

# CONTRIBUTING.md: each table of goals, by its header row (the row above
# the row of dashes).
set(rest "\n${contributing}")
set(count 0)
while(rest MATCHES "\n(\\|[^\n]*\\| *[Gg]oals? *\\|[^\n]*)\n\\|[-:| ]+\\|?\n")
  set(header "${CMAKE_MATCH_1}")
  string(FIND "${rest}" "\n${header}\n" at)
  string(SUBSTRING "${rest}" 0 ${at} before)
  # The text that introduces the table: after the heading or the table
  # row nearest before it.
  string(FIND "${before}" "\n#" heading REVERSE)
  string(FIND "${before}" "\n|" row REVERSE)
  set(from ${heading})
  if(row GREATER from)
    set(from ${row})
  endif()
  # From the end of that line (or the start of the file).
  math(EXPR from "${from} + 1")
  string(SUBSTRING "${before}" ${from} -1 text)
  if(from GREATER 0)
    string(FIND "${text}" "\n" line_end)
    if(line_end EQUAL -1)
      set(text "")
    else()
      string(SUBSTRING "${text}" ${line_end} -1 text)
    endif()
  endif()
  if(NOT text MATCHES "bench/[a-z_]+\\.sh")
    message(FATAL_ERROR "CONTRIBUTING.md: a table of goals names no command that measures "
      "them (bench/*.sh) in the text before it:\n${header}")
  endif()
  if(header MATCHES "\\| *[Mm]easured *\\|")
    message(FATAL_ERROR "CONTRIBUTING.md: a table of goals holds a run's figures:\n${header}")
  endif()
  math(EXPR count "${count} + 1")
  string(LENGTH "\n${header}\n" skip)
  math(EXPR next "${at} + ${skip}")
  string(SUBSTRING "${rest}" ${next} -1 rest)
endwhile()
if(count EQUAL 0)
  message(FATAL_ERROR "CONTRIBUTING.md: no table of goals found")
endif()
message(STATUS "README: no figures of a run; CONTRIBUTING.md: ${count} tables of goals, "
  "each with the command that measures them")
