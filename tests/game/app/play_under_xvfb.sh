#!/usr/bin/env bash
# Plays a scenario of the game in a real X window under a virtual display, with fresh XDG
# folders. The scenario is a bash script that sources xvfb/game_steps.sh and drives the game
# with xdotool; its screenshots land in SCREENSHOT_DIR, named after each step. A scenario
# that needs a second window gets the message probe as PROBE.
# Usage: play_under_xvfb.sh SCENARIO GREENATLAS CLOSE_WINDOW SCREENSHOT_DIR [MESSAGE_PROBE]
set -euo pipefail

scenario=$1
export GAME=$2 CLOSER=$3 SHOTS=$4 PROBE=${5:-}
mkdir -p "$SHOTS"
WORK=$(mktemp -d)
export WORK
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# A display of its own, so that scenarios run side by side. The longest scenarios,
# pause_and_food_web and options_and_help, take one minute alone on eight cores and six
# (about 390 s) sanitized, eight at a time beside the other tests: the limit leaves more
# than twice that. A game that does not end at the limit's signal is killed 10 s later.
if ! timeout --kill-after=10 900 "$(dirname "${BASH_SOURCE[0]}")/../../../tools/virtual-display.sh" 1024x768x24 \
  bash "$scenario"; then
  for out in "$WORK"/*.out; do
    [ -e "$out" ] && { echo "--- $(basename "$out" .out) run" >&2; cat "$out" >&2; }
  done
  exit 1
fi
echo "passed"
