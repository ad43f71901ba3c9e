# The modes of everything hdstamp ships, whatever the umask or the
# checkout's modes: 0755 for folders and for programs (the files of a
# bin/ folder), 0644 for every other file. The install, the packages and
# their checks all take the rule from here.

# hdstamp_shipped_mode(<path> <is_folder> <out>): the mode path should
# have, "755" or "644".
function(hdstamp_shipped_mode path is_folder out)
  if(is_folder OR path MATCHES "/bin/[^/]+$")
    set(${out} 755 PARENT_SCOPE)
  else()
    set(${out} 644 PARENT_SCOPE)
  endif()
endfunction()

# hdstamp_mode_letters(<mode> <out>): "755" as ls shows it, "rwxr-xr-x".
function(hdstamp_mode_letters mode out)
  if(mode STREQUAL 755)
    set(${out} rwxr-xr-x PARENT_SCOPE)
  else()
    set(${out} rw-r--r-- PARENT_SCOPE)
  endif()
endfunction()

# hdstamp_give_shipped_mode(<path>): gives an existing path its mode.
function(hdstamp_give_shipped_mode path)
  set(folder OFF)
  if(IS_DIRECTORY "${path}")
    set(folder ON)
  endif()
  hdstamp_shipped_mode("${path}" ${folder} mode)
  if(mode STREQUAL 755)
    file(CHMOD "${path}" PERMISSIONS
      OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  else()
    file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
endfunction()
