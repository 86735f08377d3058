#!/usr/bin/env bash
# Fuzzes the targets of the fuzz tree (built by tools/test-fuzz.sh) for a while each.
# Usage: tools/fuzz.sh SECONDS [NAME...]    (every target when no name is given)
#   FUZZ_JOBS=N       targets fuzzed at once (default: the number of processors)
#   FUZZ_BUILD=DIR    the fuzz tree (default: build/fuzz)
# New inputs grow a working corpus per target in DIR/work/NAME, kept between runs; an input
# that fails is saved as DIR/faults/NAME-<kind>-<hash>: minimise it into
# tests/fuzz/regressions/NAME once the fault is mended. Each run adds a line to
# DIR/ledger.tsv: date, target, seconds it ran, executions, executions per second, result.
# A target is fuzzed by one run at a time per tree: a second run while one is going (they
# would share DIR/logs/NAME.log) is refused with a message, and the script fails.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?"usage: tools/fuzz.sh SECONDS [NAME...]"}
shift
build=${FUZZ_BUILD:-build/fuzz}
jobs=${FUZZ_JOBS:-$(nproc)}
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  while IFS= read -r program; do
    name=$(basename "$program")
    names+=("${name%_fuzzer}")
  done < <(find "$build/tests/fuzz" -type f -name '*_fuzzer' | sort)
fi
[ ${#names[@]} -gt 0 ] || { echo "no fuzz targets in $build: run tools/test-fuzz.sh first" >&2; exit 2; }

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
mkdir -p "$build/faults" "$build/logs"

fuzz_one() {
  local name=$1
  local work=$build/work/$name log=$build/logs/$name.log lock
  # Held until this shell and the fuzzer it starts have ended.
  exec {lock}>"$build/logs/$name.lock"
  if ! flock --nonblock "$lock"; then
    echo "fuzz.sh: $name is being fuzzed in $build already (see $log); not starting a second run" >&2
    return 3
  fi
  local seeds=()
  for folder in tests/fuzz/corpus/$name tests/fuzz/regressions/$name; do
    [ -d "$folder" ] && seeds+=("$folder")
  done
  mkdir -p "$work"
  local started=$SECONDS
  local program
  program=$(find "$build/tests/fuzz" -type f -name "${name}_fuzzer" | head -1)
  [ -n "$program" ] || { echo "no fuzz target $name in $build" >&2; return 2; }
  # The slowest inputs the readers accept (a font strip scaled to millions of pixels) take
  # seconds in this instrumented build on a busy machine; a hang goes on for good.
  "$program" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/faults/$name-" "$work" "${seeds[@]}" > "$log" 2>&1
  local status=$?
  local elapsed=$((SECONDS - started))
  local runs per_second result=passed
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  per_second=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  [ "$status" -eq 0 ] || result="FAILED (see $log)"
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$(date -u +%FT%TZ)" "$name" "$elapsed" "${runs:-0}" "${per_second:-0}" \
    "$result" | tee -a "$build/ledger.tsv"
  return "$status"
}
export -f fuzz_one
export build seconds

printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} bash -c 'fuzz_one "$@"' _ {}
