#!/bin/sh
# Runs a Windows program under Wine as if it were a native one: the
# program's standard output, standard error and exit status, nothing else.
#   sh wine.sh STATE --warm-up=HDSTAMP PROGRAM [ARGUMENT...]
#   sh wine.sh STATE [--warm-up=HDSTAMP] --stop
#                      ends the wineserver and every process of the prefix
#   sh wine.sh --filter LOG
#                      sorts standard input as it sorts a run's standard
#                      error: the program's lines to standard output,
#                      Wine's to LOG (for the runner's own test)
#
# Everything Wine writes stays in STATE: its prefix, a home folder of its
# own so that nothing reaches the user's, the runner's files (lock, ready,
# serving), and logs/, which no later run deletes:
#   wine.log     Wine's own lines from the programs' standard error
#   prefix.log   the making of the prefix
#   server.log   the persistent wineserver: its start, and what it says
#   warm-up.log  the run that starts Wine's services, and what they say
#   stop.log     the ends of the wineserver
# No menu entries, and no offer to install .NET or a browser engine.
#
# Where Wine could not run the program as asked (it said that the program
# crashed, lost its wineserver or could not start; the wineserver that
# served the run is gone after it; Wine could not be made ready) the run
# ends with status 125 and a line beginning "wine.sh:" on standard error
# that says what happened and where the log is, then the log's lines.
set -u

# The bounds of the waits, in seconds: for the lock, which another run
# holds while it makes the prefix (20 s on an idle machine) or starts the
# server and its services (3 s); for a step of that; for a wineserver's end.
lock_wait=300
step_wait=300
end_wait=60
failed=125

# Wine maps pages at fixed addresses into every process it starts (the
# shared user data at 0x7ffe0000, before the program's own code); where the
# kernel's randomized layout has put something of the process there, Wine
# cannot start it ("failed to map the shared user data": in one of 20 runs
# of the Windows tests, once). Wine runs with the layout that
# randomization would vary fixed (setarch -R, util-linux's): the same in
# every run.
same_layout="setarch -R"

# The lines of a run's standard error, in the order they come: the
# program's to standard output, as they are; Wine's own to the log named by
# WINE_SH_LOG, under a line naming the run (WINE_SH_RUN). The input ends
# with one line end more than the program wrote, so that a last line the
# program left without its line end leaves without one.
#
# Wine writes its own lines to the descriptor that is the program's
# standard error, so they are told by their form: a debug channel's
# ("0024:err:module:import_dll ...", "fixme:..."), the loader's ("wine:
# ..."), the server's ("wineserver: ..."), a client's that lost its server
# ("wine client error:..."), ld.so's; and once Wine starts the debugger on
# a crash, every line after it, the debugger's report. The loader says
# "wine: " of what ends a process (a crash, a program it cannot start, a
# server it cannot reach) and otherwise only of the prefix's making. A
# line that means the run failed is named on standard error, with the
# run's lines of the log, and the status is 125; the rest (fixme:, err:
# short of a crash, notes on the prefix) go to the log alone.
classify() {
  awk '
    function kind(line) {
      if (line ~ /^wine client error/) return "the program lost its wineserver"
      if (line ~ /^wine: Unhandled / || line ~ /^wine: .*, starting debugger\.\.\.$/)
        return "the program crashed"
      if (line ~ /^wine: (created the configuration directory|configuration in .* has been updated|Read access denied for device)/)
        return "note"
      if (line ~ /^wine: /) return "Wine could not run the program"
      if (line ~ /^wineserver crashed/) return "the wineserver crashed"
      if (line ~ /^wineserver: /) return "note"
      if (line ~ /^Inconsistency detected by ld\.so: /) return "the process failed in ld.so"
      # Words of the loader in a debug channel line: a process it could not
      # set up ("err:virtual:virtual_alloc_first_teb wine: failed to map
      # the shared user data: c0000018").
      if (line ~ /^([0-9a-fA-F]+:)*err:[A-Za-z0-9_]+:[^ ]* wine: /) return "Wine could not start the program"
      if (line ~ /^([0-9]+\.[0-9]+:)?([0-9a-fA-F]+:)*(fixme|err|warn|trace):[A-Za-z0-9_]+:/) {
        if (line ~ /err:[A-Za-z0-9_]+:[^ ]* (Unhandled exception|stack overflow)/)
          return "the program crashed"
        return "note"
      }
      return ""
    }
    function to_log(line, what,   when, date) {
      if (what != "note" && failure == "") {
        failure = what
        said = line
      }
      if (logged++ == 0) {
        date = "date \"+%Y-%m-%d %H:%M:%S\""
        date | getline when
        close(date)
        printf "--- %s %s\n", when, run >> wine_log
      }
      printf "%s\n", line >> wine_log
      fflush(wine_log)
      if (logged <= shown) lines[logged] = line
    }
    function say(line) {
      printf "%s", line "\n" > "/dev/stderr"
    }
    function sort(line, end,   what) {
      what = kind(line)
      if (what == "" && crashed) what = "note"
      if (what == "") {
        printf "%s%s", line, end
        fflush()
        return
      }
      if (what == "the program crashed") crashed = 1
      to_log(line, what)
    }
    BEGIN {
      wine_log = ENVIRON["WINE_SH_LOG"]
      run = ENVIRON["WINE_SH_RUN"]
      gsub(/[[:cntrl:]]/, "?", run)
      shown = 60
    }
    NR > 1 { sort(held, "\n") }
    { held = $0 }
    END {
      if (held != "") sort(held, "")
      if (failure == "") exit 0
      # Standard error is written as it is printed: each line is made
      # first, so that it leaves in one write.
      say(sprintf("wine.sh: %s; Wine said \"%s\" (its lines of this run follow; they are in %s)",
        failure, said, wine_log))
      for (i = 1; i <= logged && i <= shown; i++) say(lines[i])
      if (logged > shown) say(sprintf("wine.sh: and %d more in %s", logged - shown, wine_log))
      exit 125
    }'
}

if [ "${1-}" = --filter ]; then
  [ $# -eq 2 ] || { echo "usage: sh wine.sh --filter LOG" >&2; exit 2; }
  { cat; echo; } | WINE_SH_LOG=$2 WINE_SH_RUN="wine.sh --filter" classify
  exit
fi

[ $# -ge 2 ] || { echo "usage: sh wine.sh STATE --warm-up=HDSTAMP PROGRAM [ARGUMENT...]" >&2; exit 2; }
state=$1
shift
case $state in
  /*) ;;
  *) state=$PWD/$state ;;
esac
warm_up=
case $1 in
  --warm-up=*)
    warm_up=${1#--warm-up=}
    shift
    ;;
esac
[ $# -ge 1 ] || { echo "usage: sh wine.sh STATE --warm-up=HDSTAMP PROGRAM [ARGUMENT...]" >&2; exit 2; }
logs=$state/logs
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

# say MESSAGE...: one line on standard error, in one write.
say() {
  printf 'wine.sh: %s\n' "$*" >&2
}

# tell LOG MESSAGE...: says MESSAGE, then the end of LOG.
tell() {
  log=$1
  shift
  say "$* (the end of $log follows)"
  tail -n 20 "$log" >&2
}

# The processes of the prefix whose executable's name matches PATTERN
# (wine* for all of them: its wineserver, and the Windows processes it
# serves, such as services.exe, winedevice.exe, plugplay.exe, svchost.exe,
# a program still running), found by the prefix in their environment. This
# script and its tools carry the prefix too, but none of them is Wine's.
prefix_processes() {
  grep -lzxF "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ 2>/dev/null |
    while IFS= read -r environ; do
      pid=${environ#/proc/}
      pid=${pid%/environ}
      exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
      # shellcheck disable=SC2254 # the pattern is the caller's
      case ${exe##*/} in
        $1) printf '%s ' "$pid" ;;
      esac
    done
}

# started_at PID: sets started to the time the process PID started (field
# 22 of /proc/PID/stat, after the command's name in parentheses), where it
# runs: a process id and its start time name one process, never another
# that reuses the id. Shell builtins alone, as every run asks it twice.
started_at() {
  stat=
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  # shellcheck disable=SC2086 # the fields, one a word
  set -- ${stat##*)}
  [ $# -ge 20 ] && [ "$1" != Z ] && [ "$1" != X ] || return 1
  started=${20}
}

# Whether the wineserver that serves the runs is up: the process whose id
# and start time the file "serving" holds, written once that server and
# Wine's services were started, still runs. Not its socket file, which
# outlives a killed server. (wineserver --kill=0 asks the same of the
# process that holds the server's lock, but costs two programs a run; and
# "-k 0", its signal apart, would kill it.)
server_up() {
  server=
  read -r server since 2>/dev/null <"$state/serving" || return 1
  started_at "$server" && [ "$started" = "$since" ]
}

# Ends the wineserver of the prefix and every process of the prefix, then
# removes the server's socket folder, which it leaves behind in the
# temporary folder (named in the prefix's file "wineserver"). A server that
# is up ends its processes and itself; where it was killed, its processes
# are left waiting for it and are killed here.
end_server() {
  echo "--- $(date '+%Y-%m-%d %H:%M:%S') the end of the wineserver" >>"$logs/stop.log"
  timeout "$end_wait" wineserver --kill </dev/null >>"$logs/stop.log" 2>&1 9>&-
  [ $? -ne 124 ] || { tell "$logs/stop.log" "the wineserver did not end in $end_wait s"; return 1; }
  left=$(prefix_processes 'wine*')
  if [ -n "$left" ]; then
    echo "killed, left behind by their wineserver: $left" >>"$logs/stop.log"
    # shellcheck disable=SC2086 # one process id a word
    kill -KILL $left 2>/dev/null
    tries=0
    while [ -n "$(prefix_processes 'wine*')" ]; do
      tries=$((tries + 1))
      [ "$tries" -le $((end_wait * 10)) ] || {
        say "processes of $WINEPREFIX still running $end_wait s after they were killed: $(prefix_processes 'wine*')"
        return 1
      }
      sleep 0.1
    done
  fi
  if [ -f "$WINEPREFIX/wineserver" ]; then
    name=$(cat "$WINEPREFIX/wineserver")
    case $name in
      wine-*) rm -rf "${TMPDIR:-/tmp}/$name" ;;
    esac
  fi
}

# locked COMMAND...: COMMAND while this script holds the STATE's lock,
# which one run at a time holds to make the prefix, to start or end the
# server. Wine's processes never hold it (9>&-).
locked() {
  (
    flock -w "$lock_wait" 9 || {
      say "waited $lock_wait s for the lock $state/lock, held while a run makes Wine's prefix or starts its server"
      exit "$failed"
    }
    "$@"
  ) 9>"$state/lock"
}

if [ "${1-}" = --stop ]; then
  [ -d "$state" ] || exit 0
  mkdir -p "$logs"
  stop() {
    rm -f "$state/serving"
    end_server
  }
  locked stop || exit "$failed"
  exit 0
fi

# run COMMAND...: COMMAND, its standard output and exit status passed
# through, its standard error through classify. Sets status to COMMAND's
# exit status, or to 125 where Wine said that the run failed.
run() {
  exec 3>&1
  statuses=$(
    {
      {
        "$@" 2>&1 1>&3 3>&- 4>&-
        echo "program $?" >&4
        echo
      } | {
        WINE_SH_LOG=$logs/wine.log WINE_SH_RUN="$*" classify >&2 3>&- 4>&-
        echo "wine $?" >&4
      }
    } 4>&1 1>&3
  )
  exec 3>&-
  status=$failed
  sorted=
  # shellcheck disable=SC2086 # "program N" and "wine N", in either order
  set -- $statuses
  while [ $# -ge 2 ]; do
    case $1 in
      program) status=$2 ;;
      wine) sorted=$2 ;;
    esac
    shift 2
  done
  [ "$sorted" = 0 ] || status=$failed
}

# The prefix, made once per STATE; then, whenever no server of ours is up
# (the first run, the first after a --stop, after a server was killed),
# one that stays up, with Wine's own processes (services, device drivers)
# started by a run of the program itself: a run that starts them takes
# seconds rather than a tenth of one. They outlive the run that starts
# them, so they are started here, writing to the logs, never into a run's
# output. "serving" says that the server up was started so.
prepare() {
  # "ready" names what the prefix was made with: one made otherwise (by
  # an earlier runner) is made afresh.
  recipe="wineboot --init, the debugger's report on standard error"
  made=
  read -r made 2>/dev/null <"$state/ready"
  if [ "$made" != "$recipe" ]; then
    end_server || return 1
    rm -rf "$WINEPREFIX" "$HOME"
    mkdir -p "$HOME"
    {
      echo "--- $(date '+%Y-%m-%d %H:%M:%S') the prefix $WINEPREFIX"
      timeout "$step_wait" $same_layout wineboot --init && {
        # A crash's report from the debugger on standard error, where the
        # runner finds it, not on the program's standard output.
        timeout "$step_wait" $same_layout wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
          /v Debugger /t REG_SZ /f \
          /d 'C:\windows\system32\cmd.exe /c C:\windows\system32\winedbg.exe --auto %ld %ld 1>&2'
      } && timeout "$step_wait" wineserver --wait
    } </dev/null >>"$logs/prefix.log" 2>&1 9>&- || {
      tell "$logs/prefix.log" "Wine could not make its prefix $WINEPREFIX (wineboot --init, then its settings, each within $step_wait s)"
      return 1
    }
    echo "$recipe" >"$state/ready"
  fi
  server_up && return 0
  [ -n "$warm_up" ] || {
    say "no program to start Wine's services with: the emulator's words need --warm-up=HDSTAMP"
    return 1
  }
  [ -f "$warm_up" ] || {
    say "$warm_up, which starts Wine's services, is not built"
    return 1
  }
  rm -f "$state/serving"
  end_server || return 1
  {
    echo "--- $(date '+%Y-%m-%d %H:%M:%S') wineserver --persistent"
    wineserver --persistent
  } </dev/null >>"$logs/server.log" 2>&1 9>&- || {
    tell "$logs/server.log" "the wineserver did not start"
    return 1
  }
  # shellcheck disable=SC2046 # one process id a word
  set -- $(prefix_processes 'wineserver*')
  if [ $# -ne 1 ] || ! started_at "$1"; then
    say "not one wineserver of $WINEPREFIX up after it started, but $#: $*"
    return 1
  fi
  server="$1 $started"
  # The services write to the standard error of the run that starts them
  # for as long as they run: a file, then, not a pipe that would stay open.
  # Its lines from the run are sorted afterwards, as a run's are.
  echo "--- $(date '+%Y-%m-%d %H:%M:%S') $warm_up 05062" >>"$logs/warm-up.log"
  before=$(wc -l <"$logs/warm-up.log")
  timeout "$step_wait" $same_layout wine "$warm_up" 05062 </dev/null >>"$logs/warm-up.log" 2>&1 9>&-
  status=$?
  tail -n "+$((before + 1))" "$logs/warm-up.log" |
    WINE_SH_LOG=$logs/wine.log WINE_SH_RUN="the warm-up, $warm_up 05062" classify >/dev/null || status=$failed
  if [ "$status" != 0 ]; then
    tell "$logs/warm-up.log" "the warm-up run, $warm_up 05062, failed with status $status (124 where it did not end within $step_wait s)"
    return 1
  fi
  echo "$server" >"$state/serving"
  server_up || {
    tell "$logs/server.log" "the wineserver ended during the warm-up run"
    return 1
  }
}

mkdir -p "$logs"
server_up || locked prepare || exit "$failed"

run $same_layout wine "$@"
if ! server_up; then
  say "the wineserver that served this run is gone (a Wine client that loses its server may end with status 0 or 1 and say nothing); the end of $logs/server.log follows"
  tail -n 20 "$logs/server.log" >&2
  exit "$failed"
fi
exit "$status"
