# The release command gives the same bytes twice: once here, once in
# another folder a few seconds later under umask 077, so that neither the
# folder, the time nor the umask reaches an artifact.
#   cmake -DSOURCE_DIR=<root> -DWORK_DIR=<folder> -DSH=<sh> -P reproducible.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
set(release "${SOURCE_DIR}/packaging/release.cmake")
execute_process(COMMAND ${CMAKE_COMMAND} -DRELEASE_DIR=${WORK_DIR}/first -P "${release}"
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 2)
execute_process(COMMAND "${SH}" -c "umask 077 && exec \"$0\" -DRELEASE_DIR=\"$1\" -P \"$2\""
    ${CMAKE_COMMAND} "${WORK_DIR}/second-build" "${release}"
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
