# The release refuses a checkout with changes not committed, naming them,
# and takes one without: a repository of one file, in WORK_DIR.
#   cmake -DGIT=<git> -DSOURCE_DIR=<root> -DWORK_DIR=<folder> -P committed_tree.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(check "${SOURCE_DIR}/packaging/committed_tree.cmake")
function(git)
  execute_process(COMMAND "${GIT}" -C "${WORK_DIR}" -c user.name=check -c user.email=check@invalid
      ${ARGN} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endfunction()
git(init -q)
file(WRITE "${WORK_DIR}/code.cpp" "int main() {}\n")
git(add code.cpp)
git(commit -q -m one)

# expect(<refused> <what>): runs the check; <refused> says whether it must
# stop, naming <what>.
function(expect refused what)
  execute_process(COMMAND ${CMAKE_COMMAND} -DGIT=${GIT} -DSOURCE=${WORK_DIR} -P "${check}"
    RESULT_VARIABLE result ERROR_VARIABLE said)
  if(refused AND (result EQUAL 0 OR NOT said MATCHES "${what}"))
    message(FATAL_ERROR "a tree with ${what} was not refused, naming it:\n${said}")
  elseif(NOT refused AND NOT result EQUAL 0)
    message(FATAL_ERROR "a committed tree was refused:\n${said}")
  endif()
endfunction()

expect(FALSE "")
file(APPEND "${WORK_DIR}/code.cpp" "// a change\n")
expect(TRUE "M code.cpp")
git(checkout -q -- code.cpp)
file(WRITE "${WORK_DIR}/new.cpp" "\n")
expect(TRUE "new.cpp")
