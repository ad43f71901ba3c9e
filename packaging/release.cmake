# Builds every artifact of a release into one folder, from the checked-out
# commit, in a checkout with nothing left to commit:
#   cmake -P packaging/release.cmake                    (into build/release/dist)
#   cmake -DRELEASE_DIR=<folder> -P packaging/release.cmake   (into <folder>/dist)
#
# With -DWORKING_TREE=ON it builds the same of the working tree as it is,
# changes not committed and files git neither tracks nor ignores included,
# its sources archived from that tree: no release, but what the
# reproducibility check (checks/ship/reproducible.cmake) compares where
# the tree has changes, so that the tests pass before a commit.
#
# With -DBUILT_DIR=<folder> it configures no build of its own: it packages
# the builds already there, the machine's own in <folder> and each
# platform's in <folder>/platforms/<name>, as the README's test command
# leaves them (their tests and warnings as errors change no byte of the
# program; cpack brings a tree up to date first, as it always does). This
# is the reproducibility check's second build, made by other commands in
# another folder at another time.
#
# The machine's own build and every platform of CMakePresets.json, each
# built with its preset, give what the platform ships (its toolchain file
# says, HDSTAMP_SHIPS):
#   deb   hdstamp_<version>_<arch>.deb, the Debian package
#   zip   hdstamp-<version>-<name>.zip (win64): the program, its licence and
#         a short readme
#   page  hdstamp-<version>.html, the page: the program and the script that
#         runs it in a browser, in one file (web/), made by its build
# and then
#   hdstamp-<version>.tar.gz      the sources of the commit (or working tree)
#   SHA256SUMS                    the checksums of all of them
#
# Every time stamp is the last commit's, and every mode is fixed, so the
# same commit (or working tree) always gives the same bytes, whoever
# builds it and whatever their umask. Needs git, zip, g++ and every
# platform's compiler, and for the page node, npm and zopfli (its npm
# packages, pinned by web/package-lock.json, go into its build folder). It
# says what it does as it goes.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH source)
include("${source}/cmake/platforms.cmake")
if(NOT DEFINED RELEASE_DIR)
  set(RELEASE_DIR "${source}/build/release")
endif()
# git runs in the checkout, so it is given whole paths.
cmake_path(ABSOLUTE_PATH RELEASE_DIR NORMALIZE)
set(dist "${RELEASE_DIR}/dist")

# require_tools(<what> <tool>...): finds each tool as the variable of its
# name in capitals (GIT for git), or stops, saying that <what> needs it.
function(require_tools what)
  foreach(tool IN LISTS ARGN)
    string(TOUPPER "${tool}" var)
    find_program(${var} ${tool})
    if(NOT ${var})
      message(FATAL_ERROR "${what} needs ${tool}")
    endif()
  endforeach()
endfunction()

require_tools("a release" git zip touch)
# A release is made of a commit: its sources and its time stamp.
execute_process(COMMAND "${GIT}" -C "${source}" rev-parse --show-toplevel
  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE not_git)
if(NOT not_git EQUAL 0 OR NOT EXISTS "${source}/.git")
  message(FATAL_ERROR "a release is made from a git checkout of hdstamp, and ${source} is none")
endif()
if(WORKING_TREE)
  message(STATUS "Building the working tree as it is, changes not committed included: not a release")
else()
  include("${source}/packaging/committed_tree.cmake")
  require_committed_tree("${GIT}" "${source}")
endif()
execute_process(COMMAND "${GIT}" -C "${source}" log -1 --format=%ct
  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")

if(DEFINED BUILT_DIR)
  cmake_path(ABSOLUTE_PATH BUILT_DIR NORMALIZE)
  hdstamp_platforms(platforms)
  set(trees "${BUILT_DIR}")
  foreach(built_platform IN LISTS platforms)
    list(APPEND trees "${BUILT_DIR}/platforms/${built_platform}")
  endforeach()
  foreach(tree IN LISTS trees)
    cmake_path(IS_PREFIX RELEASE_DIR "${tree}" NORMALIZE built_inside)
    if(built_inside)
      message(FATAL_ERROR "the build to package, ${tree}, is inside ${RELEASE_DIR}, which is emptied first")
    endif()
  endforeach()
endif()
file(REMOVE_RECURSE "${RELEASE_DIR}")
file(MAKE_DIRECTORY "${dist}")

# build(<name> <preset>): the release build of a preset, without tests, in
# RELEASE_DIR/<name>; with BUILT_DIR, the build of it already there. Either
# way tree_<name> names the folder.
function(build name preset)
  if(DEFINED BUILT_DIR)
    if(name STREQUAL "native")
      set(tree "${BUILT_DIR}")
    else()
      set(tree "${BUILT_DIR}/platforms/${preset}")
    endif()
    if(NOT EXISTS "${tree}/CPackConfig.cmake")
      message(FATAL_ERROR "${tree} holds no build of ${preset}")
    endif()
    message(STATUS "Taking the build of ${preset} in ${tree}")
    set(tree_${name} "${tree}" PARENT_SCOPE)
    return()
  endif()
  message(STATUS "Building ${preset} in ${RELEASE_DIR}/${name}")
  execute_process(COMMAND ${CMAKE_COMMAND} --preset ${preset} -B "${RELEASE_DIR}/${name}"
      -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DHDSTAMP_WERROR=OFF
    WORKING_DIRECTORY "${source}" OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${RELEASE_DIR}/${name}" --parallel ${cores}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  set(tree_${name} "${RELEASE_DIR}/${name}" PARENT_SCOPE)
endfunction()

function(debian_package name)
  execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB
      --config "${tree_${name}}/CPackConfig.cmake" -B "${RELEASE_DIR}/${name}/package"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB deb "${RELEASE_DIR}/${name}/package/*.deb")
  file(COPY ${deb} DESTINATION "${dist}")
endfunction()

build(native default)
message(STATUS "Shipping the default deb")
debian_package(native)

file(STRINGS "${tree_native}/CMakeCache.txt" version_line
  REGEX "^CMAKE_PROJECT_VERSION:STATIC=" LIMIT_COUNT 1)
string(REGEX REPLACE "^[^=]*=" "" version "${version_line}")

# windows_zip(<build>): the program of the build <build> (tree_<build>,
# its platform described by PLATFORM_ARCHIVE_NAME), its licence and a readme in
# a zip with fixed modes and times, no extra fields (uid, access times),
# and DOS times in UTC, so that it is the same wherever it is made.
function(windows_zip build)
  set(name "hdstamp-${version}-${PLATFORM_ARCHIVE_NAME}")
  set(stage "${RELEASE_DIR}/${build}/zip/${name}")
  file(REMOVE_RECURSE "${stage}")
  file(MAKE_DIRECTORY "${stage}")
  file(COPY_FILE "${tree_${build}}/decoder/hdstamp.exe" "${stage}/hdstamp.exe")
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
    WORKING_DIRECTORY "${RELEASE_DIR}/${build}/zip" COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# web_page(<name>): the page that build made.
function(web_page build)
  if(PLATFORM_PAGE STREQUAL "" OR NOT EXISTS "${PLATFORM_PAGE}")
    message(FATAL_ERROR "the page was not made: it needs node, npm and zopfli")
  endif()
  file(COPY_FILE "${PLATFORM_PAGE}" "${dist}/hdstamp-${version}.html")
  file(CHMOD "${dist}/hdstamp-${version}.html" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

hdstamp_platforms(platforms)
foreach(platform IN LISTS platforms)
  set(build "platform-${platform}")
  build(${build} ${platform})
  include("${tree_${build}}/hdstamp-platform.cmake")
  foreach(kind IN LISTS PLATFORM_SHIPS)
    message(STATUS "Shipping the ${platform} ${kind}")
    if(kind STREQUAL "deb")
      debian_package(${build})
    elseif(kind STREQUAL "zip")
      windows_zip(${build})
    elseif(kind STREQUAL "page")
      web_page(${build})
    else()
      message(FATAL_ERROR "the release knows no ${kind}, which ${platform} ships")
    endif()
  endforeach()
endforeach()

# git archive stamps every entry with the commit's time. The working
# tree's sources are archived from a commit of it as it is: every file git
# does not ignore, and those it tracks although it would ignore them,
# dated as the last commit and made by no one in particular, so that the
# same tree gives the same commit. Its index and objects are the release
# folder's own: the checkout's are only read (git would touch its objects
# to keep them, were they shared), so neither its index nor its history
# changes.
if(WORKING_TREE)
  message(STATUS "Archiving the sources of the working tree")
  set(scratch "${RELEASE_DIR}/working-tree")
  file(REMOVE_RECURSE "${scratch}")
  file(MAKE_DIRECTORY "${scratch}/objects")
  set(git ${CMAKE_COMMAND} -E env
    "GIT_INDEX_FILE=${scratch}/index" "GIT_OBJECT_DIRECTORY=${scratch}/objects"
    GIT_AUTHOR_NAME=hdstamp GIT_AUTHOR_EMAIL=hdstamp@invalid "GIT_AUTHOR_DATE=@${epoch} +0000"
    GIT_COMMITTER_NAME=hdstamp GIT_COMMITTER_EMAIL=hdstamp@invalid
    "GIT_COMMITTER_DATE=@${epoch} +0000" "${GIT}" -C "${source}")
  execute_process(COMMAND ${git} add --all COMMAND_ERROR_IS_FATAL ANY)
  execute_process(
    COMMAND "${GIT}" -C "${source}" ls-files -z --cached --ignored --exclude-standard
    COMMAND ${git} update-index --add --remove -z --stdin
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${git} write-tree
    OUTPUT_VARIABLE tree OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${git} commit-tree ${tree} -m "The working tree as it is"
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
else()
  message(STATUS "Archiving the sources of the checked-out commit")
  set(git "${GIT}" -C "${source}")
  set(commit HEAD)
endif()
execute_process(COMMAND ${git} archive --format=tar.gz
    "--prefix=hdstamp-${version}/" -o "${dist}/hdstamp-${version}.tar.gz" ${commit}
  COMMAND_ERROR_IS_FATAL ANY)

message(STATUS "Writing SHA256SUMS")
file(GLOB artifacts RELATIVE "${dist}" "${dist}/*")
list(SORT artifacts)
set(sums "")
foreach(artifact IN LISTS artifacts)
  file(SHA256 "${dist}/${artifact}" hash)
  string(APPEND sums "${hash}  ${artifact}\n")
endforeach()
file(WRITE "${dist}/SHA256SUMS" "${sums}")
message("${dist}:\n${sums}")
