#!/usr/bin/env bash
# Runs the fuzz targets built in <build folder> for <seconds> each, FUZZ_JOBS
# of them at a time (1 unless set), every one starting from its checked-in
# corpus (copied into the build folder, where the run's new inputs stay).
# Inputs that crash, leak or hang land in <build folder>/crashes/<target>/.
# Prints the inputs each target ran; fails when any target found something.
# Usage: scripts/run-fuzz.sh <build folder> <seconds> [target ...]
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${FUZZ_JOBS:-1}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$build"/fuzz/fuzz_*; do
    [ -x "$exe" ] && [ -f "$exe" ] && targets+=("${exe##*/fuzz_}")
  done
fi

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/sanitizers/ubsan.supp

run_one() {
  local name=$1
  local corpus=$build/corpus/$name crashes=$build/crashes/$name
  mkdir -p "$corpus" "$crashes"
  cp -n "$root/fuzz/corpus/$name/"* "$corpus/" 2>/dev/null || true
  # One worker per target; a unit may take 20 s (a few KB of a lossless
  # picture may still hold tens of megapixels, decoded by every loader in
  # turn), more is a hang and only that is reported as slow.
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=20 -report_slow_units=20 -rss_limit_mb=3072 \
    -print_final_stats=1 \
    -artifact_prefix="$crashes/" "$corpus" >"$build/fuzz-$name.log" 2>&1
}

running=0
for name in "${targets[@]}"; do
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
# What a target found shows in its log and its crash folder.
wait || true

status=0
printf '%-12s %12s  %s\n' target inputs result
for name in "${targets[@]}"; do
  log=$build/fuzz-$name.log
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1 || true)
  found=$(find "$build/crashes/$name" -type f | wc -l)
  result=ok
  if [ "$found" -gt 0 ] || ! grep -q 'Done [0-9]* runs' "$log"; then
    result="found something: $build/crashes/$name ($log)"
    status=1
  fi
  printf '%-12s %12s  %s\n' "$name" "${runs:-?}" "$result"
done
exit $status
