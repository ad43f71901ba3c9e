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
