#!/bin/sh
# Runs a Windows program under Wine as if it were a native one: the
# program's standard output, standard error (without Wine's own messages)
# and exit status, nothing else.
#   sh wine.sh STATE PROGRAM [ARGUMENT...]
#   sh wine.sh STATE --stop     ends the wineserver and removes its socket folder
#   sh wine.sh --filter         copies standard input to standard output
#                               without Wine's own lines (for its test)
#
# Everything Wine writes stays in STATE: its prefix, and a home folder of
# its own so that nothing reaches the user's. No menu entries, and no offer
# to install .NET or a browser engine.
set -u

# Wine's own lines: "wine: ...", "wineserver: ...", "wine client error",
# and a debug channel's "0024:err:module:..." or "fixme:...". The program's
# own lines all begin "hdstamp: ".
filter() {
  LC_ALL=C sed -E '/^(wine: |wineserver: |wine client error|([0-9a-fA-F]{4}:)?(err|fixme|warn|trace):)/d'
}

if [ "${1-}" = --filter ]; then
  filter
  exit 0
fi

state=$1
shift
export WINEPREFIX="$state/prefix" HOME="$state/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
export WINEDEBUG=-all,err+all WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d DISPLAY=
# Wine turns the program's arguments into UTF-16 by the locale's character
# set: UTF-8, whatever the caller's locale, so that the bytes passed reach
# the program as the characters they encode.
export LC_ALL=C.UTF-8
# As a Wine process ends, its other threads end too, and glibc loads
# libgcc_s (for unwinding) the first time a thread ends. If that load
# overlaps the main thread's exit, ld.so's own check fails ("Inconsistency
# detected by ld.so: dl-fini.c ... i == nloaded") and the process ends with
# status 127 after the program did everything right. Loaded from the start,
# the library is never loaded at the end.
for lib in "/lib/$(uname -m)-linux-gnu/libgcc_s.so.1" /usr/lib64/libgcc_s.so.1 /lib64/libgcc_s.so.1; do
  if [ -f "$lib" ]; then
    export LD_PRELOAD="$lib"
    break
  fi
done

logs="$state/logs"

# The wineserver of a prefix keeps its socket in a folder of its own in the
# temporary folder, named in the prefix's file "wineserver", and leaves it
# behind when it ends.
stop() {
  wineserver --kill </dev/null >>"$logs/stop.log" 2>&1
  if [ -f "$WINEPREFIX/wineserver" ]; then
    name=$(cat "$WINEPREFIX/wineserver")
    case $name in
      wine-*) rm -rf "${TMPDIR:-/tmp}/$name" ;;
    esac
  fi
}

if [ "${1-}" = --stop ]; then
  [ -d "$logs" ] && stop
  exit 0
fi

# The wineserver of this prefix is up while its socket is there: it
# removes the socket as it ends, though not the socket's folder.
serving() {
  [ -f "$WINEPREFIX/wineserver" ] || return 1
  name=
  read -r name <"$WINEPREFIX/wineserver"
  [ -n "$name" ] || return 1
  for socket in "${TMPDIR:-/tmp}/$name"/server-*/socket; do
    [ -S "$socket" ] && return 0
  done
  return 1
}

# A fresh prefix, settled, once per STATE. Then, whenever no wineserver is
# up (the first run, or the first after a --stop), one that stays up with
# Wine's own processes (services, device drivers) already running: a run
# without it starts and ends all of them, which takes seconds rather than
# a tenth of one. They outlive the program that starts them and write to
# the streams they inherit, so they are started here, writing to the log,
# never into a run's output. Whichever run comes first does it.
mkdir -p "$state"
# A step that fails names its log in $state/failed, whose end is then
# shown: a test's output says why Wine did not start, even where a later
# run has made the prefix afresh.
(
  flock 9
  # step LOG COMMAND...: COMMAND, its output appended to $logs/LOG.log.
  step() {
    log=$1
    shift
    "$@" </dev/null >>"$logs/$log.log" 2>&1 9>&- || {
      echo "$logs/$log.log" >"$state/failed"
      exit 1
    }
  }
  rm -f "$state/failed"
  if [ ! -f "$state/ready" ]; then
    rm -rf "$WINEPREFIX" "$logs"
    mkdir -p "$HOME" "$logs"
    # Wine's own processes never hold the lock.
    step init wineboot --init
    wineserver --wait </dev/null >>"$logs/settle.log" 2>&1 9>&-
    : >"$state/ready"
  fi
  if ! serving; then
    step serve wineserver --persistent
    step first-run wine "$1" 05062
  fi
) 9>"$state/lock" || {
  failed=$(cat "$state/failed" 2>/dev/null)
  echo "wine.sh: Wine did not start; ${failed:-its logs are in $logs}${failed:+ ends:}" >&2
  [ -n "$failed" ] && tail -n 20 "$failed" >&2
  exit 125
}

# The program's standard error goes through the filter; its standard
# output and exit status pass untouched.
exec 3>&1
status=$(
  {
    { wine "$@" 2>&1 1>&3 3>&-; echo $? >&4; } | filter >&2
  } 4>&1 1>&3
)
exit "$status"
