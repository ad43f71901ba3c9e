# Helpers of the benchmarks, sourced by them. Each script sets run_env, the
# command prefix that runs a program in the same empty environment every
# time (glibc's start-up reads the environment, so the counts then depend on
# the programs alone).

# instructions COMMAND...: the instructions COMMAND executes (valgrind's
# callgrind: repeatable, whatever else the machine is doing), with standard
# input from $instructions_input (default /dev/null). COMMAND's exit status
# is not looked at (a list with refused lines ends with 1); a run that
# counts nothing prints nothing, which fails the figure.
instructions() {
  { "${run_env[@]}" valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" \
    < "${instructions_input:-/dev/null}" 2>&1 >/dev/null || true; } |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

# ratio A B: A / B with two decimals.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# goal NAME VALUE CONDITION: prints the figure with "ok" where the awk
# CONDITION holds, else "MISSED", and then sets failed=1.
failed=0
goal() {
  if awk "BEGIN { exit !($3) }"; then verdict=ok; else verdict=MISSED; failed=1; fi
  printf '  %-46s %12s  %s\n' "$1" "$2" "$verdict"
}
