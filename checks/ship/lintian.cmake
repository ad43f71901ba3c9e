# Debian's checker finds no error and no warning in the package in
# PACKAGE_DIR (the package carries an override for its static link).
#   cmake -DPACKAGE_DIR=<folder> -DLINTIAN=<lintian> -P lintian.cmake
file(GLOB package "${PACKAGE_DIR}/*.deb")
execute_process(COMMAND "${LINTIAN}" --fail-on error,warning "${package}"
  OUTPUT_VARIABLE report ERROR_VARIABLE errors RESULT_VARIABLE status)
message("${report}")
if(NOT status EQUAL 0 OR report MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "lintian exited ${status}:\n${report}${errors}")
endif()
