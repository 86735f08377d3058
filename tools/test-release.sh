#!/usr/bin/env bash
# Builds the Release tree that tools/play.sh plays from, with its tests and benchmarks, and
# runs every test headless in it: the optimised game passes what the sanitized one passes.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGREENATLAS_TESTS=ON -DGREENATLAS_BENCHMARKS=ON
cmake --build "$build"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# The hour-long soak (label soak) is run on its own: ctest --test-dir "$build" -L soak.
# Twice as many tests as cores: the scenarios under a virtual display spend most of their
# time waiting for the optimised game, which leaves a core half idle.
ctest --test-dir "$build" --output-on-failure -j "$((2 * $(nproc)))" -LE soak
