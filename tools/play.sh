#!/usr/bin/env bash
# Installs what is missing, builds the Release version with its content and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

build=build/release
# Configured as tools/test-release.sh configures it, so that both share one tree; only the
# game and what it loads are built here.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target greenatlas

# The game reads main.pak from its own folder, the top of the build tree.
exec "$build/greenatlas" "$@"
