#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer and the sanitizers in a tree of their own,
# replays every target's seeds and earlier faults (CTest label "fuzz"), then fuzzes each
# target briefly: FUZZ_SECONDS each (default 10, 0 skips it).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14 \
  -DGREENATLAS_FUZZ=ON -DGREENATLAS_BENCHMARKS=OFF
cmake --build "$build" --target fuzz_targets

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir "$build" -L fuzz --no-tests=error --output-on-failure -j "$(nproc)"

seconds=${FUZZ_SECONDS:-10}
if [ "$seconds" -gt 0 ]; then
  tools/fuzz.sh "$seconds"
fi
