# cpack makes the Debian package of BUILD_DIR in PACKAGE_DIR.
#   cmake -DBUILD_DIR=<build> -DPACKAGE_DIR=<folder> -P package.cmake
file(REMOVE_RECURSE "${PACKAGE_DIR}")
file(MAKE_DIRECTORY "${PACKAGE_DIR}")
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config "${BUILD_DIR}/CPackConfig.cmake"
  WORKING_DIRECTORY "${PACKAGE_DIR}" OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
