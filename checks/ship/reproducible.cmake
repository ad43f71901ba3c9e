# The release command gives the same bytes however it is made. STEP=release
# makes the release afresh in WORK_DIR/release under umask 077; STEP=compare
# then has the same command package the builds the tests already made (this
# build tree and its platforms' trees, built with their tests, warnings as
# errors and the default umask, in another folder at another time) into
# WORK_DIR/built, and requires the same SHA256SUMS: neither the folder, the
# time, the umask nor the tests' options reaches an artifact. In a checkout
# with nothing left to commit (CI's) it is the release itself; where the
# tree has changes, which the release refuses, it is the same command's
# build of the working tree as it is (packaging/release.cmake,
# WORKING_TREE), so that a change can be tested before it is committed.
#   cmake -DSTEP=release|compare -DGIT=<git> -DSOURCE_DIR=<root>
#         -DBUILD_DIR=<this build tree> -DWORK_DIR=<folder> -DSH=<sh>
#         -P reproducible.cmake
set(release_command "${SOURCE_DIR}/packaging/release.cmake")
include("${SOURCE_DIR}/packaging/committed_tree.cmake")
uncommitted_changes("${GIT}" "${SOURCE_DIR}" changes)
if(changes STREQUAL "")
  set(tree "")
else()
  message(STATUS "The tree has changes not committed: comparing two builds of it as it is, "
    "not the release of its last commit")
  set(tree -DWORKING_TREE=ON)
endif()

if(STEP STREQUAL "release")
  file(REMOVE_RECURSE "${WORK_DIR}")
  execute_process(COMMAND "${SH}" -c "umask 077 && exec \"$@\"" sh
      ${CMAKE_COMMAND} "-DRELEASE_DIR=${WORK_DIR}/release" ${tree} -P "${release_command}"
    COMMAND_ERROR_IS_FATAL ANY)
  return()
elseif(NOT STEP STREQUAL "compare")
  message(FATAL_ERROR "STEP is release or compare, not '${STEP}'")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} "-DRELEASE_DIR=${WORK_DIR}/built"
    "-DBUILT_DIR=${BUILD_DIR}" ${tree} -P "${release_command}"
  COMMAND_ERROR_IS_FATAL ANY)
file(READ "${WORK_DIR}/release/dist/SHA256SUMS" fresh)
file(READ "${WORK_DIR}/built/dist/SHA256SUMS" built)
string(REGEX MATCHALL "[^\n]+" lines "${fresh}")
list(LENGTH lines count)
# Every artifact is summed, and there is one for each platform beside the
# machine's own package and the sources.
file(GLOB artifacts "${WORK_DIR}/release/dist/*")
list(LENGTH artifacts files)
include("${SOURCE_DIR}/cmake/platforms.cmake")
hdstamp_platforms(platforms)
list(LENGTH platforms platform_count)
math(EXPR expected "${platform_count} + 2")
math(EXPR files_expected "${expected} + 1") # and SHA256SUMS
if(NOT fresh STREQUAL built OR NOT count EQUAL expected OR NOT files EQUAL files_expected)
  message(FATAL_ERROR "not reproducible (or this build tree is not built from the sources "
    "as they are):\nthe release, made afresh under umask 077:\n${fresh}\n"
    "the same command on the builds of the tests (${BUILD_DIR}):\n${built}")
endif()
