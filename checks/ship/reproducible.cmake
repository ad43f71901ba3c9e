# The release command gives the same bytes however it is made. STEP=release
# makes the release afresh in WORK_DIR/release under umask 077; STEP=compare
# then has the same command package the builds already made (this build
# tree, and its platforms' trees that its tests built, as this tree
# configured them: with their tests, warnings as errors where it has them,
# under the user's umask, in another folder at another time) into
# WORK_DIR/built, and requires the same SHA256SUMS: neither the folder, the
# time, the umask nor the tests' options reaches an artifact. Where this
# tree is configured unlike the release (another compiler, flags or
# linking), the comparison would prove nothing: it says so, and CTest counts
# the test as skipped. In a checkout with nothing left to commit (CI's) it
# is the release itself; where the tree has changes, which the release
# refuses, it is the same command's build of the working tree as it is
# (packaging/release.cmake, WORKING_TREE), so that a change can be tested
# before it is committed.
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

# The settings of a tree that reach the program's bytes.
set(settings CMAKE_BUILD_TYPE CMAKE_CXX_COMPILER CMAKE_CXX_FLAGS CMAKE_CXX_FLAGS_RELEASE
  CMAKE_EXE_LINKER_FLAGS CMAKE_EXE_LINKER_FLAGS_RELEASE CMAKE_TOOLCHAIN_FILE HDSTAMP_STATIC)
foreach(setting IN LISTS settings)
  foreach(cache_dir IN ITEMS "${WORK_DIR}/release/native" "${BUILD_DIR}")
    file(STRINGS "${cache_dir}/CMakeCache.txt" line REGEX "^${setting}:[A-Z]+=" LIMIT_COUNT 1)
    string(REGEX REPLACE "^[^=]*=" "" value "${line}")
    list(APPEND values_${setting} "[${value}]")
  endforeach()
  list(GET values_${setting} 0 fresh)
  list(GET values_${setting} 1 ours)
  if(NOT fresh STREQUAL ours)
    message("${BUILD_DIR} is configured unlike the release (${setting} ${ours}, the release's "
      "${fresh}): its packages are not compared")
    return()
  endif()
endforeach()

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
