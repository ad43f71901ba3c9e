# The release command gives the same bytes twice: once here, once in
# another folder a few seconds later under umask 077, so that neither the
# folder, the time nor the umask reaches an artifact. In a checkout with
# nothing left to commit (CI's) it is the release itself; where the tree
# has changes, which the release refuses, it is the same command's build
# of the working tree as it is (packaging/release.cmake, WORKING_TREE), so
# that a change can be tested before it is committed.
#   cmake -DGIT=<git> -DSOURCE_DIR=<root> -DWORK_DIR=<folder> -DSH=<sh>
#         -P reproducible.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
set(release "${SOURCE_DIR}/packaging/release.cmake")
include("${SOURCE_DIR}/packaging/committed_tree.cmake")
uncommitted_changes("${GIT}" "${SOURCE_DIR}" changes)
if(changes STREQUAL "")
  set(tree "")
else()
  message(STATUS "The tree has changes not committed: comparing two builds of it as it is, "
    "not the release of its last commit")
  set(tree -DWORKING_TREE=ON)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DRELEASE_DIR=${WORK_DIR}/first ${tree} -P "${release}"
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 2)
execute_process(COMMAND "${SH}" -c "umask 077 && exec \"$@\"" sh
    ${CMAKE_COMMAND} "-DRELEASE_DIR=${WORK_DIR}/second-build" ${tree} -P "${release}"
  COMMAND_ERROR_IS_FATAL ANY)

file(READ "${WORK_DIR}/first/dist/SHA256SUMS" first)
file(READ "${WORK_DIR}/second-build/dist/SHA256SUMS" second)
string(REGEX MATCHALL "[^\n]+" lines "${first}")
list(LENGTH lines count)
# Every artifact is summed, and there is one for each platform beside the
# machine's own package and the sources.
file(GLOB artifacts "${WORK_DIR}/first/dist/*")
list(LENGTH artifacts files)
include("${SOURCE_DIR}/cmake/platforms.cmake")
hdstamp_platforms(platforms)
list(LENGTH platforms platform_count)
math(EXPR expected "${platform_count} + 2")
math(EXPR files_expected "${expected} + 1") # and SHA256SUMS
if(NOT first STREQUAL second OR NOT count EQUAL expected OR NOT files EQUAL files_expected)
  message(FATAL_ERROR "not reproducible:\nfirst:\n${first}\nsecond, umask 077:\n${second}")
endif()
