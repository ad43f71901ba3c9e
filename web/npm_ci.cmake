# Installs the page's npm packages, exactly as package-lock.json pins them,
# into DIR/node_modules, with npm's cache in DIR/cache: nothing reaches the
# source tree or the home folder. With -DPAGE_ONLY=ON only what the page
# is made of and with (the "dependencies"), not its tests' and lint's.
# Skipped where DIR already holds this very install of this lock file.
#   cmake -DNPM=<npm> -DSOURCE_DIR=<web/> -DDIR=<folder> [-DPAGE_ONLY=ON] -P npm_ci.cmake
file(MAKE_DIRECTORY "${DIR}")
file(SHA256 "${SOURCE_DIR}/package-lock.json" lock_hash)
# What the stamp says of an install: the lock file's hash, and whether
# it is the page's packages only.
set(wanted "${lock_hash}")
set(omit)
if(PAGE_ONLY)
  set(omit --omit=dev)
  set(wanted "${lock_hash}, page only")
endif()
set(stamp "${DIR}/node_modules/.hdstamp-lock-sha256")
if(EXISTS "${stamp}")
  file(READ "${stamp}" installed)
  if(installed STREQUAL wanted)
    return()
  endif()
endif()
file(COPY_FILE "${SOURCE_DIR}/package.json" "${DIR}/package.json")
file(COPY_FILE "${SOURCE_DIR}/package-lock.json" "${DIR}/package-lock.json")
# No install scripts: esbuild's only checks its binary, which its
# platform package already holds, and nothing else here needs one.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env "npm_config_cache=${DIR}/cache" npm_config_update_notifier=false
          npm_config_fund=false npm_config_audit=false "npm_config_userconfig=${DIR}/npmrc"
          "${NPM}" ci --ignore-scripts --no-progress ${omit}
  WORKING_DIRECTORY "${DIR}" COMMAND_ERROR_IS_FATAL ANY)
file(WRITE "${stamp}" "${wanted}")
