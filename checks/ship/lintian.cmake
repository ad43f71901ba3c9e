# Debian's checker finds no error and no warning in the package in
# PACKAGE_DIR (the package carries an override for its static link).
#   cmake -DPACKAGE_DIR=<folder> -DLINTIAN=<lintian> -P lintian.cmake
file(GLOB package "${PACKAGE_DIR}/*.deb")
# lintian leaves files of its own in its temporary folder: give it one in
# the build tree.
set(tmp "${PACKAGE_DIR}/lintian-tmp")
file(REMOVE_RECURSE "${tmp}")
file(MAKE_DIRECTORY "${tmp}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env "TMPDIR=${tmp}"
    "${LINTIAN}" --fail-on error,warning "${package}"
  OUTPUT_VARIABLE report ERROR_VARIABLE errors RESULT_VARIABLE status)
message("${report}")
if(NOT status EQUAL 0 OR report MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "lintian exited ${status}:\n${report}${errors}")
endif()
