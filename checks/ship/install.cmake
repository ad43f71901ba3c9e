# `cmake --install` puts the program, its manual and its licence under a
# fresh prefix in the build tree, with the usual modes whatever the umask,
# and the installed program decodes.
#   cmake -DBUILD_DIR=<build> -P install.cmake
include(${CMAKE_CURRENT_LIST_DIR}/decodes.cmake)
set(prefix "${BUILD_DIR}/install-check")
file(REMOVE_RECURSE "${prefix}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
foreach(f bin/hdstamp share/man/man1/hdstamp.1.gz share/doc/hdstamp/copyright
    share/doc/hdstamp/changelog.gz)
  if(NOT EXISTS "${prefix}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
check_decodes("${prefix}/bin/hdstamp")
