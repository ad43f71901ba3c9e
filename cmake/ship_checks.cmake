# Checks of what users install, run as tests:
#   cmake -DMODE=<mode> [-D...] -P ship_checks.cmake
# MODE man:     MANPAGE renders with GROFF without a single warning.
# MODE readme:  the example in README is what PROGRAM prints, byte for byte.
# MODE install: `cmake --install BUILD_DIR` puts the program, its manual and
#               its licence under a fresh prefix, and the installed program
#               decodes.
# MODE package: cpack makes the Debian package of BUILD_DIR in PACKAGE_DIR.
# MODE deb:     the package in PACKAGE_DIR holds what it should; extracted
#               into a folder of the build tree (never installed), its
#               program decodes and its manual renders with GROFF.
# MODE lintian: Debian's checker finds no error and no warning in it.
# MODE reproducible: builds the release program, its Debian package and,
#               with WIN_TOOLCHAIN, hdstamp.exe twice from SOURCE_DIR, in two
#               folders under WORK_DIR a few seconds apart, and requires the
#               same bytes from both.
# MODE windows: cross-builds hdstamp.exe into WIN_DIR with the MinGW-w64
#               toolchain.
# MODE wine-start: makes a fresh Wine prefix in WINEPREFIX, lets it settle,
#               then starts a wineserver that stays up until wine-stop, with
#               Wine's own processes already running, so that the tests see
#               only the program. Wine's own output goes to WINE_LOGS.
# MODE wine-stop: ends that wineserver and everything it runs.

# The first lines every report of 05062 starts with.
set(expected_start "\n05062 is the Seagate disk manufacture date to convert\n")

function(check_decodes program)
  execute_process(COMMAND "${program}" 05062
    OUTPUT_VARIABLE out RESULT_VARIABLE status)
  string(FIND "${out}" "${expected_start}" at)
  string(FIND "${out}" "is 08/16/2004  +-1 day for leap years\n" result_at)
  if(NOT status EQUAL 0 OR NOT at EQUAL 0 OR result_at EQUAL -1)
    message(FATAL_ERROR "${program} 05062 exited ${status} and printed:\n${out}")
  endif()
endfunction()

# The wineserver of a prefix keeps its socket in a folder of its own in the
# temporary folder, named in the prefix's file "wineserver", and leaves it
# behind when it ends.
function(remove_server_folder)
  set(record "$ENV{WINEPREFIX}/wineserver")
  if(NOT EXISTS "${record}")
    return()
  endif()
  file(READ "${record}" name)
  string(STRIP "${name}" name)
  set(tmp "$ENV{TMPDIR}")
  if(tmp STREQUAL "")
    set(tmp /tmp)
  endif()
  if(name MATCHES "^wine-[A-Za-z0-9]+$" AND IS_DIRECTORY "${tmp}/${name}")
    file(REMOVE_RECURSE "${tmp}/${name}")
  endif()
endfunction()

if(MODE STREQUAL "man")
  execute_process(COMMAND "${GROFF}" -man -ww -z "${MANPAGE}"
    ERROR_VARIABLE warnings RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff exited ${status}:\n${warnings}")
  endif()

elseif(MODE STREQUAL "readme")
  file(READ "${README}" readme)
  string(REGEX MATCH "```\n\\$ hdstamp 05062\n([^`]*)```" block "${readme}")
  execute_process(COMMAND "${PROGRAM}" 05062 OUTPUT_VARIABLE out COMMAND_ERROR_IS_FATAL ANY)
  if(NOT CMAKE_MATCH_1 STREQUAL out)
    message(FATAL_ERROR "README's example:\n${CMAKE_MATCH_1}\nhdstamp 05062 prints:\n${out}")
  endif()

elseif(MODE STREQUAL "install")
  set(prefix "${BUILD_DIR}/install-check")
  file(REMOVE_RECURSE "${prefix}")
  execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
    COMMAND_ERROR_IS_FATAL ANY)
  foreach(f bin/hdstamp share/man/man1/hdstamp.1.gz share/doc/hdstamp/copyright
      share/doc/hdstamp/changelog.gz)
    if(NOT EXISTS "${prefix}/${f}")
      message(FATAL_ERROR "not installed: ${f}")
    endif()
  endforeach()
  check_decodes("${prefix}/bin/hdstamp")

elseif(MODE STREQUAL "package")
  file(REMOVE_RECURSE "${PACKAGE_DIR}")
  file(MAKE_DIRECTORY "${PACKAGE_DIR}")
  execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config "${BUILD_DIR}/CPackConfig.cmake"
    WORKING_DIRECTORY "${PACKAGE_DIR}" COMMAND_ERROR_IS_FATAL ANY)

elseif(MODE STREQUAL "deb")
  file(GLOB package "${PACKAGE_DIR}/*.deb")
  execute_process(COMMAND dpkg-deb --info "${package}" OUTPUT_VARIABLE info
    COMMAND_ERROR_IS_FATAL ANY)
  foreach(field "Package: hdstamp\n" "Section: utils\n"
      "Description: decode the manufacture date code of a Seagate hard drive\n  [^\n]")
    if(NOT info MATCHES "${field}")
      message(FATAL_ERROR "${package}: no ${field} in\n${info}")
    endif()
  endforeach()
  execute_process(COMMAND dpkg-deb --contents "${package}" OUTPUT_VARIABLE contents
    COMMAND_ERROR_IS_FATAL ANY)
  foreach(f ./usr/bin/hdstamp ./usr/share/man/man1/hdstamp.1.gz
      ./usr/share/doc/hdstamp/copyright ./usr/share/doc/hdstamp/changelog.gz
      ./usr/share/lintian/overrides/hdstamp)
    string(FIND "${contents}" " ${f}\n" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${f} missing from ${package}:\n${contents}")
    endif()
  endforeach()

  set(root "${PACKAGE_DIR}/extracted")
  file(REMOVE_RECURSE "${root}")
  execute_process(COMMAND dpkg-deb -x "${package}" "${root}" COMMAND_ERROR_IS_FATAL ANY)
  check_decodes("${root}/usr/bin/hdstamp")
  execute_process(COMMAND gzip -dc "${root}/usr/share/man/man1/hdstamp.1.gz"
    COMMAND "${GROFF}" -man -ww -z
    ERROR_VARIABLE warnings RESULTS_VARIABLE statuses)
  if(NOT statuses STREQUAL "0;0" OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "the packaged manual: ${statuses}\n${warnings}")
  endif()

elseif(MODE STREQUAL "lintian")
  file(GLOB package "${PACKAGE_DIR}/*.deb")
  execute_process(COMMAND "${LINTIAN}" --fail-on error,warning "${package}"
    OUTPUT_VARIABLE report ERROR_VARIABLE errors RESULT_VARIABLE status)
  message("${report}")
  if(NOT status EQUAL 0 OR report MATCHES "(^|\n)[EW]: ")
    message(FATAL_ERROR "lintian exited ${status}:\n${report}${errors}")
  endif()

elseif(MODE STREQUAL "reproducible")
  file(REMOVE_RECURSE "${WORK_DIR}")
  set(builds first second-build)
  foreach(build IN LISTS builds)
    set(dir "${WORK_DIR}/${build}")
    execute_process(COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${dir}/native"
        -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
      OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${CMAKE_COMMAND} --build "${dir}/native" OUTPUT_QUIET
      COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config "${dir}/native/CPackConfig.cmake"
      WORKING_DIRECTORY "${dir}/native" OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(GLOB deb "${dir}/native/*.deb")
    file(COPY "${dir}/native/decoder/hdstamp" ${deb} DESTINATION "${dir}/out")
    if(WIN_TOOLCHAIN)
      execute_process(COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${dir}/windows"
          --toolchain "${WIN_TOOLCHAIN}" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
      execute_process(COMMAND ${CMAKE_COMMAND} --build "${dir}/windows" OUTPUT_QUIET
        COMMAND_ERROR_IS_FATAL ANY)
      file(COPY "${dir}/windows/decoder/hdstamp.exe" DESTINATION "${dir}/out")
    endif()
    if(build STREQUAL "first")
      # Anything that records the time of the build now differs.
      execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 3)
    endif()
  endforeach()

  file(GLOB outputs RELATIVE "${WORK_DIR}/first/out" "${WORK_DIR}/first/out/*")
  set(differ)
  foreach(f IN LISTS outputs)
    file(SHA256 "${WORK_DIR}/first/out/${f}" one)
    file(SHA256 "${WORK_DIR}/second-build/out/${f}" two)
    message("${one}  first/${f}\n${two}  second-build/${f}")
    if(NOT one STREQUAL two)
      list(APPEND differ "${f}")
    endif()
  endforeach()
  list(LENGTH outputs count)
  if(count LESS 2 OR differ)
    string(JOIN ", " differ ${differ})
    string(JOIN ", " outputs ${outputs})
    message(FATAL_ERROR "not reproducible: ${differ} (of ${outputs})")
  endif()

elseif(MODE STREQUAL "windows")
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WIN_DIR}"
      --toolchain "${SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake"
      -DCMAKE_BUILD_TYPE=Release -DHDSTAMP_WERROR=ON -DBUILD_TESTING=OFF
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${WIN_DIR}" COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND x86_64-w64-mingw32-objdump -p "${WIN_DIR}/decoder/hdstamp.exe"
    OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "DLL Name: [^\n]*" dlls "${headers}")
  foreach(dll IN LISTS dlls)
    # Only DLLs that every Windows has: nothing has to ship beside the exe.
    if(NOT dll MATCHES "DLL Name: (KERNEL32|msvcrt|USER32|ADVAPI32)\\.dll")
      message(FATAL_ERROR "hdstamp.exe needs ${dll}")
    endif()
  endforeach()

elseif(MODE STREQUAL "wine-start")
  remove_server_folder() # of an earlier run that did not end cleanly
  file(REMOVE_RECURSE "$ENV{WINEPREFIX}")
  file(MAKE_DIRECTORY "$ENV{HOME}")
  # Wine starts processes of its own (services, device drivers) that
  # outlive the program that started them and write to the standard
  # streams they inherited. Started here, they write to the log, never
  # into the output of a test.
  file(MAKE_DIRECTORY "${WINE_LOGS}")
  foreach(step IN ITEMS init settle serve first-run)
    set(quiet_${step} INPUT_FILE /dev/null
      OUTPUT_FILE "${WINE_LOGS}/${step}.log" ERROR_FILE "${WINE_LOGS}/${step}.log")
  endforeach()
  execute_process(COMMAND "${WINEBOOT}" --init ${quiet_init} COMMAND_ERROR_IS_FATAL ANY)
  # Wait until the prefix is written and its server has gone.
  execute_process(COMMAND "${WINESERVER}" --wait ${quiet_settle})
  execute_process(COMMAND "${WINESERVER}" --persistent ${quiet_serve} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND "${WINE}" "${EXE}" 05062 ${quiet_first-run} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(READ "${WINE_LOGS}/first-run.log" log)
    message(FATAL_ERROR "wine ${EXE} 05062 exited ${status}:\n${log}")
  endif()

elseif(MODE STREQUAL "wine-stop")
  execute_process(COMMAND "${WINESERVER}" --kill INPUT_FILE /dev/null
    OUTPUT_FILE "${WINE_LOGS}/stop.log" ERROR_FILE "${WINE_LOGS}/stop.log")
  remove_server_folder()

else()
  message(FATAL_ERROR "unknown MODE '${MODE}'")
endif()
