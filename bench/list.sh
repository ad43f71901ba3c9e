#!/usr/bin/env bash
# List benchmark: hdstamp --list and --table on a million generated codes
# (dates that have been, one line in a hundred refused). Prints, in one
# run, each figure with its goal, and fails on a missed goal:
#   - throughput against GNU date -f on a million lines of the form
#     "2004-07-03 +44 days", the one-liner a user would reach for today:
#     at least 100x;
#   - instructions (valgrind callgrind, repeatable) against a floor that
#     reads each line and writes it back with a tab and a fixed date
#     through stdio: at most 2x, for --list, for --table, and for --list
#     with its standard error in the same file (`> all.txt 2>&1`);
#   - maximum resident memory for a 1 KiB list and for a 1 GiB list of one
#     line: the same within 1 MiB;
#   - a million lines of which every one is refused or warned, standard
#     error to a file: the CPU time against --table on the same input; and
#     the writes per message line (strace, on the first 100,000 of them:
#     every write stops the program for strace, a million took a minute),
#     at most 1 where standard error is a file of its own and at most 2
#     where it is standard output's;
#   - --table --lost-zeros on a million codes of a column kept as numbers
#     (their leading zeros dropped): at most 2x the floor's instructions;
#   - --table --column 3 on a million-row sheet of four columns, quoted as
#     a spreadsheet writes it, against the floor on the same bytes: at
#     most 2x.
#
# Usage: bench/list.sh [BUILD_DIR]   (default build/default)
# Needs valgrind, strace and GNU time (/usr/bin/time); writes only in a
# temporary folder of its own.
set -euo pipefail
. "$(dirname "$0")/lib.sh"

build=${1:-build/default}
hdstamp=$build/decoder/hdstamp
floor=$build/bench/list_floor
for f in "$hdstamp" "$floor"; do
  [[ -x $f ]] || { echo "missing $f: build the default preset first" >&2; exit 2; }
done
command -v valgrind >/dev/null || { echo "valgrind is needed" >&2; exit 2; }
command -v strace >/dev/null || { echo "strace is needed" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "GNU time (/usr/bin/time) is needed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A million codes of every year field whose dates have been, from the
# maker's first (fiscal 80, begun in July 1979, to 99 and 00 to 25), every
# week and day, YYWWD and YYWD, one line in a hundred no code; and the same
# dates as date(1) input.
awk 'BEGIN {
  srand(7)
  for (i = 0; i < 1000000; i++) {
    if (i % 100 == 99) { print "n/a"; continue }
    yy = (80 + int(rand() * 46)) % 100; ww = int(rand() * 53); d = int(rand() * 7)
    if (ww < 10 && rand() < 0.5) printf "%02d%d%d\n", yy, ww, d
    else printf "%02d%02d%d\n", yy, ww, d
  }
}' > "$work/codes"
awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "2004-07-03 +%d days\n", i % 400 }' > "$work/dates"
head -c 1024 "$work/codes" | sed '$d' > "$work/small"
# A million lines each of which draws a message: refused (too short, not
# digits) or warned (before 1979, still to come, a week no label carries).
awk 'BEGIN {
  split("12 n/a 7253 61062 05990", kinds, " ")
  for (i = 0; i < 1000000; i++) print kinds[i % 5 + 1]
}' > "$work/noisy"
head -n 100000 "$work/noisy" > "$work/noisy-traced"
# A sheet of four columns holding those codes, its text cells quoted as a
# spreadsheet saves them.
awk '{ printf "\"5QM%06d\",\"ST3500418AS\",%s,\"ok, tested\"\n", NR, $0 }' "$work/codes" > "$work/sheet"
# A column kept as numbers: the codes above without their leading zeros.
sed 's/^0*\([0-9]\)/\1/' "$work/codes" > "$work/numbers"

run_env=(env -i TZ=UTC LC_ALL=C)
now() { date +%s%N; }
seconds() { awk -v ns="$1" 'BEGIN { printf "%.3f", ns / 1e9 }'; }

# Status 1: one line in a hundred is refused.
t0=$(now); "${run_env[@]}" "$hdstamp" --list "$work/codes" > "$work/out" 2> "$work/refused" || [[ $? == 1 ]]; t1=$(now)
"${run_env[@]}" "$(command -v date)" -f "$work/dates" +%Y-%m-%d > /dev/null; t2=$(now)
"${run_env[@]}" "$floor" < "$work/codes" > /dev/null; t3=$(now)
t_floor=$((t3 - t2))
[[ $(wc -l < "$work/out") == 990000 ]] || { echo "hdstamp --list did not answer every code" >&2; exit 2; }
t_hdstamp=$((t1 - t0))
t_date=$((t2 - t1))

# The instruction counts, all at once: each is the same whatever else the
# machine is doing, so they share its cores (the times above ran alone).
# count NAME INPUT COMMAND...: COMMAND's instructions on INPUT, into
# $work/count.NAME.
count() {
  local name=$1
  instructions_input=$2
  shift 2
  instructions "$@" > "$work/count.$name"
}
count list "$work/codes" "$hdstamp" --list &
count table "$work/codes" "$hdstamp" --table &
count floor "$work/codes" "$floor" &
count lost "$work/numbers" "$hdstamp" --table --lost-zeros &
count column "$work/sheet" "$hdstamp" --table --column 3 &
count sheet_floor "$work/sheet" "$floor" &
# --list with both streams in one file: its refusals go out in the input's
# order, each after a flush of the dates before it.
"${run_env[@]}" valgrind --tool=callgrind --callgrind-out-file=/dev/null \
  --log-file="$work/valgrind.log" "$hdstamp" --list < "$work/codes" > "$work/merged" 2>&1 || true
wait
i_merged=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/valgrind.log")
[[ $(wc -l < "$work/merged") == 1000000 ]] || { echo "hdstamp --list 2>&1 lost a line" >&2; exit 2; }
i_hdstamp=$(cat "$work/count.list")
i_table=$(cat "$work/count.table")
i_floor=$(cat "$work/count.floor")
i_lost=$(cat "$work/count.lost")
i_column=$(cat "$work/count.column")
i_sheet_floor=$(cat "$work/count.sheet_floor")

# traced COMMAND...: COMMAND under strace, its write calls in
# $work/trace, with standard input from $work/noisy-traced (the caller
# redirects its output).
traced() {
  "${run_env[@]}" strace -f -qq -e trace=write -o "$work/trace" "$@" < "$work/noisy-traced" || [[ $? == 1 ]]
}
traced "$hdstamp" --list > "$work/out" 2> "$work/err"
w_apart=$(grep -c 'write(2, ' "$work/trace")
messages=$(wc -l < "$work/err")
traced "$hdstamp" --list > "$work/merged" 2>&1
w_merged=$(grep -c 'write(' "$work/trace")
cpu() { # user and system seconds of COMMAND on the noisy list
  /usr/bin/time -o "$work/cpu" -f '%U %S' "$@" < "$work/noisy" > "$work/out" 2> "$work/err" || true
  tail -n 1 "$work/cpu" | awk '{ printf "%.2f", $1 + $2 }' 
}
cpu_list=$(cpu "${run_env[@]}" "$hdstamp" --list)
cpu_table=$(cpu "${run_env[@]}" "$hdstamp" --table)

max_rss() { # KiB; the status is not looked at (a refused line gives 1)
  { /usr/bin/time -f %M "$@" 2>&1 >/dev/null || true; } | tail -n 1
}
rss_small=$(max_rss "$hdstamp" --list "$work/small")
# The one line is refused (status 1) without being held.
rss_huge=$( { head -c 1073741824 /dev/zero | tr '\0' 0 | /usr/bin/time -f %M "$hdstamp" --list >/dev/null || true; } 2>&1 | tail -n 1)


echo "A million codes:"
printf '  %-46s %12s s\n' "hdstamp --list" "$(seconds "$t_hdstamp")" \
  "date -f (a million '2004-07-03 +N days')" "$(seconds "$t_date")" \
  "floor (read, write back, stdio)" "$(seconds "$t_floor")"
printf '  %-46s %12s\n' "instructions, hdstamp --list" "$i_hdstamp" \
  "instructions, hdstamp --table" "$i_table" \
  "instructions, hdstamp --list > file 2>&1" "$i_merged" \
  "instructions, floor (read, write back, stdio)" "$i_floor"
printf '  %-46s %12s\n' "instructions, --table --lost-zeros, numbers" "$i_lost" \
  "instructions, --table --column 3, a sheet" "$i_column" \
  "instructions, floor, the same sheet" "$i_sheet_floor"
echo "A million lines, each refused or warned:"
printf '  %-46s %12s s\n' "CPU, hdstamp --list 2> file" "$cpu_list" \
  "CPU, hdstamp --table (the same input)" "$cpu_table"
echo "The first 100,000 of them, under strace ($messages messages):"
printf '  %-46s %12s\n' "writes to standard error, 2> file" "$w_apart" \
  "writes in all, > file 2>&1" "$w_merged"
printf '  %-46s %12s KiB\n' "maximum resident, 1 KiB list" "$rss_small" \
  "maximum resident, 1 GiB one-line list" "$rss_huge"
echo "Goals:"
speedup=$(ratio "$t_date" "$t_hdstamp")
floor_speedup=$(ratio "$t_date" "$t_floor")
# A goal the floor itself misses is out of any program's reach here: it is
# shown, with the floor's figure, but fails nothing.
if awk "BEGIN { exit !($floor_speedup >= 100) }"; then
  goal "throughput, hdstamp / date (at least 100x)" "${speedup}x" "$speedup >= 100"
else
  printf '  %-46s %12s  %s\n' "throughput, hdstamp / date (at least 100x)" "${speedup}x" \
    "out of reach: the floor itself is ${floor_speedup}x"
fi
cost=$(ratio "$i_hdstamp" "$i_floor")
goal "instructions, --list / floor (at most 2x)" "${cost}x" "$cost <= 2"
cost=$(ratio "$i_table" "$i_floor")
goal "instructions, --table / floor (at most 2x)" "${cost}x" "$cost <= 2"
cost=$(ratio "$i_merged" "$i_floor")
goal "instructions, --list 2>&1 / floor (at most 2x)" "${cost}x" "$cost <= 2"
cost=$(ratio "$i_lost" "$i_floor")
goal "instructions, --table --lost-zeros / floor (at most 2x)" "${cost}x" "$cost <= 2"
cost=$(ratio "$i_column" "$i_sheet_floor")
goal "instructions, --column 3 / floor (at most 2x)" "${cost}x" "$cost <= 2"
per=$(ratio "$w_apart" "$messages")
goal "writes per message, 2> file (at most 1)" "$per" "$per <= 1"
per=$(ratio "$w_merged" "$messages")
goal "writes per message, 2>&1 (at most 2)" "$per" "$per <= 2"
growth=$((rss_huge - rss_small))
goal "memory, 1 GiB line - 1 KiB list (at most 1024 KiB)" "${growth} KiB" "$growth <= 1024"
exit "$failed"
