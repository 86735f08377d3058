#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test headless. The benchmarks are left to the
# Release tree (tools/test-release.sh), the only one whose times mean something.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGREENATLAS_SANITIZE=ON -DGREENATLAS_BENCHMARKS=OFF
cmake --build "$build"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# The leak checker's own record of dynamic thread-local storage goes wrong once libraries
# with such storage (the music modules) have been loaded and unloaded many times in one
# process, and its tracer then crashes at exit. Without that record it only loses the
# storage as a place where live blocks are referenced, which none of our code relies on.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# The hour-long soak (label soak) is run on its own: ctest --test-dir "$build" -L soak.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -LE soak
