# The changelog's latest entry is the version the build carries.
#   cmake -DCHANGELOG=<packaging/changelog> -DVERSION=<x.y.z> -P changelog_version.cmake
file(STRINGS "${CHANGELOG}" first LIMIT_COUNT 1)
if(NOT first MATCHES "^hdstamp \\(${VERSION}\\) ")
  message(FATAL_ERROR "the changelog's latest entry is '${first}', the build's version ${VERSION}")
endif()
