# Builds every artifact of a release into one folder, from the checked-out
# commit:
#   cmake -P packaging/release.cmake                    (into build/release/dist)
#   cmake -DRELEASE_DIR=<folder> -P packaging/release.cmake   (into <folder>/dist)
#
#   hdstamp_<version>_amd64.deb   the Debian package for this machine
#   hdstamp_<version>_arm64.deb   the same for 64-bit Arm (cross-built)
#   hdstamp-<version>-win64.zip   hdstamp.exe, its licence and a short readme
#   hdstamp-<version>.tar.gz      the sources of the commit
#   SHA256SUMS                    the checksums of all four
#
# Every time stamp is the last commit's, and every mode is fixed, so the
# same commit always gives the same bytes, whoever builds it and whatever
# their umask. Needs git, g++, zip and Debian's cross compilers
# g++-aarch64-linux-gnu and g++-mingw-w64-x86-64.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH source)
if(NOT DEFINED RELEASE_DIR)
  set(RELEASE_DIR "${source}/build/release")
endif()
set(dist "${RELEASE_DIR}/dist")

foreach(tool IN ITEMS git zip touch)
  string(TOUPPER "${tool}" var)
  find_program(${var} ${tool})
  if(NOT ${var})
    message(FATAL_ERROR "a release needs ${tool}")
  endif()
endforeach()
execute_process(COMMAND "${GIT}" -C "${source}" log -1 --format=%ct
  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")

file(REMOVE_RECURSE "${RELEASE_DIR}")
file(MAKE_DIRECTORY "${dist}")

function(build name)
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${source}" -B "${RELEASE_DIR}/${name}" ${ARGN}
      -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${RELEASE_DIR}/${name}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endfunction()

function(debian_package name)
  execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB
      --config "${RELEASE_DIR}/${name}/CPackConfig.cmake" -B "${RELEASE_DIR}/${name}/package"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB deb "${RELEASE_DIR}/${name}/package/*.deb")
  file(COPY ${deb} DESTINATION "${dist}")
endfunction()

build(native)
debian_package(native)
build(arm64 --toolchain "${source}/cmake/toolchains/aarch64-linux-gnu.cmake")
debian_package(arm64)
build(win64 --toolchain "${source}/cmake/toolchains/mingw-w64-x86_64.cmake")

file(STRINGS "${RELEASE_DIR}/native/CMakeCache.txt" version_line
  REGEX "^CMAKE_PROJECT_VERSION:STATIC=" LIMIT_COUNT 1)
string(REGEX REPLACE "^[^=]*=" "" version "${version_line}")

# The zip: fixed modes and times, no extra fields (uid, access times), and
# DOS times in UTC, so that it is the same wherever it is made.
set(name "hdstamp-${version}-win64")
set(stage "${RELEASE_DIR}/win64/zip/${name}")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${stage}")
file(COPY_FILE "${RELEASE_DIR}/win64/decoder/hdstamp.exe" "${stage}/hdstamp.exe")
file(COPY_FILE "${source}/LICENSE" "${stage}/LICENSE.txt")
set(VERSION "${version}")
configure_file("${source}/packaging/windows-readme.txt" "${stage}/README.txt" @ONLY)
set(members hdstamp.exe LICENSE.txt README.txt)
foreach(member IN LISTS members)
  file(CHMOD "${stage}/${member}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  execute_process(COMMAND "${TOUCH}" -d "@${epoch}" "${stage}/${member}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
list(TRANSFORM members PREPEND "${name}/")
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC "${ZIP}" -X -D -q "${dist}/${name}.zip" ${members}
  WORKING_DIRECTORY "${RELEASE_DIR}/win64/zip" COMMAND_ERROR_IS_FATAL ANY)

# git archive stamps every entry with the commit's time.
execute_process(COMMAND "${GIT}" -C "${source}" archive --format=tar.gz
    "--prefix=hdstamp-${version}/" -o "${dist}/hdstamp-${version}.tar.gz" HEAD
  COMMAND_ERROR_IS_FATAL ANY)

file(GLOB artifacts RELATIVE "${dist}" "${dist}/*")
list(SORT artifacts)
set(sums "")
foreach(artifact IN LISTS artifacts)
  file(SHA256 "${dist}/${artifact}" hash)
  string(APPEND sums "${hash}  ${artifact}\n")
endforeach()
file(WRITE "${dist}/SHA256SUMS" "${sums}")
message("${dist}:\n${sums}")
