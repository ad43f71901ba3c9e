# How the Wine runner sorts a run's standard error: the program's lines
# stay, byte for byte, whatever they hold; Wine's own go to its log, which
# keeps them run after run; a line of Wine's that says the run failed (a
# crash, a lost wineserver, Wine unable to start the program) fails the run
# with status 125 and a line on standard error that names it, with the
# log's path and the run's lines of Wine's. Fixed input, through the
# runner's --filter: no Wine runs.
#   cmake -DSH=<sh> -DRUNNER=<wine.sh> -DWORK_DIR=<folder> -P wine_test.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(log "${WORK_DIR}/wine.log")

# sort_lines(CASE TEXT): TEXT through the filter, as a run's standard
# error; sets status, kept (standard output's file) and said (standard
# error).
function(sort_lines case text)
  string(REPLACE "<CR>" "\r" text "${text}")
  file(WRITE "${WORK_DIR}/${case}.in" "${text}")
  execute_process(COMMAND "${SH}" "${RUNNER}" --filter "${log}"
    INPUT_FILE "${WORK_DIR}/${case}.in" OUTPUT_FILE "${WORK_DIR}/${case}.kept"
    ERROR_FILE "${WORK_DIR}/${case}.said" RESULT_VARIABLE status)
  file(READ "${WORK_DIR}/${case}.said" said)
  set(status "${status}" PARENT_SCOPE)
  set(kept "${WORK_DIR}/${case}.kept" PARENT_SCOPE)
  set(said "${said}" PARENT_SCOPE)
endfunction()

# expect_kept(CASE FILE TEXT): FILE holds TEXT, byte for byte (compared as
# files: CMake's own reading would drop a CR).
function(expect_kept case file text)
  string(REPLACE "<CR>" "\r" text "${text}")
  file(WRITE "${WORK_DIR}/${case}.expected" "${text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${file}" "${WORK_DIR}/${case}.expected"
    RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    file(READ "${file}" got)
    message(FATAL_ERROR "${case}: the program's standard error came out as:\n${got}\ninstead of:\n${text}")
  endif()
endfunction()

# expect_logged(CASE LINES): each of the lines is in the log.
function(expect_logged case lines)
  file(READ "${log}" logged)
  string(REGEX REPLACE "\n$" "" lines "${lines}")
  string(REPLACE "\n" ";" lines "${lines}")
  foreach(line IN LISTS lines)
    string(FIND "${logged}" "${line}\n" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${case}: not in Wine's log: ${line}\nThe log:\n${logged}")
    endif()
  endforeach()
endfunction()

# The program's lines hold anything, even the start of a line of Wine's;
# an empty line; and a last line without its line end.
set(program [==[hdstamp: 0506\x0a99999999999: day field out of range<CR>
hdstamp: write error

winery
err
wine
wine:no space
err: a word
errand:x:y
wineserver
fixme: later
]==])
set(last "hdstamp: the last line, without its line end")
# Wine's notes, which say nothing of the run: the log alone has them.
set(notes [==[0084:err:module:import_dll Library foo.dll not found
fixme:ntdll:NtQuerySystemInformation info_class 0
0030:0034:warn:seh:dispatch_exception code=c0000005
123.456:0024:trace:file:CreateFileW L"C:\\x"
wineserver: using server-side synchronization.
wine: configuration in L"/tmp/prefix" has been updated.
]==])
sort_lines(notes "${notes}${program}${notes}${last}")
if(NOT status EQUAL 0 OR NOT said STREQUAL "")
  message(FATAL_ERROR "notes: status ${status} and on standard error:\n${said}\nfor Wine's notes alone")
endif()
expect_kept(notes "${kept}" "${program}${last}")
expect_logged(notes "${notes}")
sort_lines(nothing "")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nothing: status ${status} for an empty standard error")
endif()
expect_kept(nothing "${kept}" "")

# Wine's lines that say the run failed, and what the runner says of each.
set(failure_1 "the program crashed")
set(line_1 [==[wine: Unhandled page fault on read access to 0000000000000008 at address 000000031CAA2391 (thread 0084), starting debugger...]==])
set(failure_2 "the program crashed")
set(line_2 [==[0024:err:virtual:virtual_setup_exception stack overflow 1280 bytes addr 0x7bc2b8d4 stack 0x220b00 (0x220000-0x221000-0x320000)]==])
set(failure_3 "the program lost its wineserver")
set(line_3 [==[wine client error:3c: write: Bad file descriptor]==])
set(failure_4 "Wine could not run the program")
set(line_4 [==[wine: a wine server seems to be running, but I cannot connect to it.]==])
set(failure_5 "Wine could not run the program")
set(line_5 [==[wine: failed to open L"C:\\windows\\system32\\hdstamp.exe": c0000135]==])
set(failure_6 "the wineserver crashed")
set(line_6 [==[wineserver crashed, please enable coredumps (ulimit -c unlimited) and restart.]==])
set(failure_7 "the process failed in ld.so")
set(line_7 [==[Inconsistency detected by ld.so: dl-fini.c: 87: _dl_fini: Assertion `i == _rtld_local._dl_ns[ns]._ns_nloaded' failed!]==])
set(failure_8 "Wine could not start the program")
set(line_8 [==[err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data: c0000018]==])
set(before "hdstamp: before<CR>\n")
set(after "hdstamp: after\n")
foreach(i RANGE 1 8)
  set(case failure-${i})
  # A crash's lines are followed by the debugger's report; the others by
  # the program's own.
  if(failure_${i} STREQUAL "the program crashed")
    set(then "")
  else()
    set(then "${after}")
  endif()
  sort_lines(${case} "${before}${notes}${line_${i}}\n${then}")
  if(NOT status EQUAL 125)
    message(FATAL_ERROR "${case}: status ${status}, not 125, after \"${line_${i}}\"")
  endif()
  string(REGEX REPLACE "\n.*" "" first "${said}")
  string(FIND "${first}" "wine.sh: ${failure_${i}}; Wine said \"${line_${i}}\"" named)
  string(FIND "${first}" "${log}" where)
  if(NOT named EQUAL 0 OR where EQUAL -1)
    message(FATAL_ERROR "${case}: the runner said\n${said}\nwhich does not begin with a line "
      "naming \"${failure_${i}}\", the line \"${line_${i}}\" and the log ${log}")
  endif()
  string(FIND "${said}" "\n${line_${i}}\n" listed)
  if(listed EQUAL -1)
    message(FATAL_ERROR "${case}: the run's lines of Wine's are not on standard error:\n${said}")
  endif()
  expect_kept(${case} "${kept}" "${before}${then}")
  expect_logged(${case} "${line_${i}}")
endforeach()

# After a crash, Wine's debugger reports it: its lines go to the log and
# to the listing of the run's lines of Wine's, none to the program's
# standard error.
set(report [==[Unhandled exception: page fault on read access to 0x0000000000000008 in 64-bit code (0x000000031caa2391).
Register dump:
 rip:000000031caa2391 rsp:000000000021fd20 rbp:0000000000c812d0 eflags:00010202 (  R- --  I   - - - )
Backtrace:
=>0 0x000000031caa2391 in hdstamp (+0x2391) (0x0000000000c812d0)
]==])
sort_lines(report "${before}${line_1}\n${report}")
string(FIND "${said}" "\n=>0 0x000000031caa2391 in hdstamp" listed)
if(NOT status EQUAL 125 OR listed EQUAL -1)
  message(FATAL_ERROR "report: status ${status} and on standard error:\n${said}")
endif()
expect_kept(report "${kept}" "${before}")
expect_logged(report "${report}")

# The log keeps every run's lines: the first run's are still there.
expect_logged(kept "${notes}")
