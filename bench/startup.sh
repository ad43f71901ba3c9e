#!/usr/bin/env bash
# Start-up benchmark: a decode is one process start, so its cost is the
# start-up. Prints, in one run, the instructions (callgrind, repeatable) and
# wall time (hyperfine) of
#   - hdstamp 05062,
#   - the floor: a static program writing the same bytes with one write call,
#   - GNU date doing the same sum, the one-liner a user would reach for,
#   - hdstamp on its longest code, against 05062,
# and checks the goals: hdstamp at most 2.5x the floor and at most 0.25x
# date, and a flat cost (the longest code within 1.2x of 05062).
#
# Usage: bench/startup.sh [BUILD_DIR]   (default build/default; build it
# first with `cmake --preset default && cmake --build --preset default`)
# Needs valgrind; hyperfine for wall times (skipped if missing).
set -euo pipefail
. "$(dirname "$0")/lib.sh"

build=${1:-build/default}
hdstamp=$build/decoder/hdstamp
floor=$build/bench/startup_floor
for f in "$hdstamp" "$floor"; do
  [[ -x $f ]] || { echo "missing $f: build the default preset first" >&2; exit 2; }
done
command -v valgrind >/dev/null || { echo "valgrind is needed" >&2; exit 2; }

# The longest code whose every character is read into a field: the widest
# value the day field holds, with its sign. Longer codes only add padding
# (leading spaces or zeros, ignored trailing text) that the report echoes.
longest='0506-2147483648'
# For information only: an argument as long as Linux allows (128 KiB).
padded="0506$(printf '%*s' 131066 '' | tr ' ' '0')2"

# glibc's start-up reads the environment, so every program runs in the same
# empty one: the counts then depend on the programs alone.
run_env=(env -i TZ=UTC)

cmp -s <("$hdstamp" 05062) <("$floor") || { echo "the floor does not print the report" >&2; exit 2; }
[[ $("$hdstamp" 05062 | grep -c '08/16/2004') == 1 ]] || { echo "hdstamp 05062 is wrong" >&2; exit 2; }

i_hdstamp=$(instructions "$hdstamp" 05062)
i_floor=$(instructions "$floor")
date_bin=$(command -v date)
i_date=$(instructions "$date_bin" -d '2004-07-03 +44 days' +%m/%d/%Y)
i_longest=$(instructions "$hdstamp" "$longest")
i_padded=$(instructions "$hdstamp" "$padded")

# within NAME RATIO LIMIT: the ratio against its goal.
within() { goal "$1 (goal <= $3x)" "$2x" "$2 <= $3"; }

echo "Instructions (valgrind callgrind, empty environment):"
printf '  %-44s %10s\n' "floor: static, one write of the report" "$i_floor" \
  "hdstamp 05062" "$i_hdstamp" \
  "date -d '2004-07-03 +44 days' +%m/%d/%Y" "$i_date" \
  "hdstamp $longest" "$i_longest" \
  "hdstamp <131071-byte code> (information)" "$i_padded"
echo "Goals:"
within "hdstamp 05062 / floor" "$(ratio "$i_hdstamp" "$i_floor")" 2.5
within "hdstamp 05062 / date" "$(ratio "$i_hdstamp" "$i_date")" 0.25
within "longest code / 05062" "$(ratio "$i_longest" "$i_hdstamp")" 1.2
echo "  (the 128 KiB argument costs $(ratio "$i_padded" "$i_hdstamp")x: reading and echoing it grows with its length)"

if command -v hyperfine >/dev/null; then
  echo "Wall time (hyperfine, 300 runs each):"
  table=$(mktemp)
  trap 'rm -f "$table"' EXIT
  "${run_env[@]}" "$(command -v hyperfine)" -N --warmup 20 --runs 300 --style none \
    --export-markdown "$table" \
    "$floor" "$hdstamp 05062" "$date_bin -d '2004-07-03 +44 days' +%m/%d/%Y" "$hdstamp $longest" >/dev/null 2>&1
  cat "$table"
else
  echo "Wall time: skipped (hyperfine is not installed)"
fi

exit "$failed"
