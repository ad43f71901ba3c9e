# A release is made of a commit: its binaries are built from the working
# tree and its source archive from the commit, so a change not committed
# would ship binaries of code that is not in their sources.
#
# uncommitted_changes(<git> <source> <variable>): sets <variable> to git's
# short status of the checkout at <source>, one line for each change not
# committed and each file git neither tracks nor ignores; empty where there
# are none. It only reads: git does not refresh the checkout's index.
function(uncommitted_changes git source variable)
  execute_process(COMMAND "${git}" --no-optional-locks -C "${source}" status --porcelain
    OUTPUT_VARIABLE changes COMMAND_ERROR_IS_FATAL ANY)
  set(${variable} "${changes}" PARENT_SCOPE)
endfunction()

# require_committed_tree(<git> <source>): stops, naming every change, where
# the checkout at <source> has changes not committed or files git neither
# tracks nor ignores. As a script, the same for -DGIT= and -DSOURCE=.
function(require_committed_tree git source)
  uncommitted_changes("${git}" "${source}" changes)
  if(NOT changes STREQUAL "")
    message(FATAL_ERROR "a release is made of a commit, and ${source} has changes that are "
      "not committed:\n${changes}Commit them, or put them aside (git stash --include-untracked), "
      "then make the release again.")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  require_committed_tree("${GIT}" "${SOURCE}")
endif()
