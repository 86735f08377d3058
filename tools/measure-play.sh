#!/usr/bin/env bash
# Measures the game in play at rest: under a virtual display with fresh XDG folders a new
# player gives her name, starts a new adventure, presses the world map's Done, passes the
# introduction and the first tip, and waits for the first Amazon stage's board to settle,
# its head-up display shown. Then it watches the board at rest for a while and prints the
# share of one core the game used (user plus system time over the wall time) and its peak
# resident memory (VmHWM), and closes the window, expecting a clean exit. It does this in
# each mode asked for: 3d (the default drawing) and 2d (3D switched off in the settings,
# as a player switches it off). A measurement, not a test: it passes no judgement.
# Usage: tools/measure-play.sh [BUILD_DIR [SECONDS [MODE...]]]   (default build/release, 30, 3d 2d)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-$here/../build/release}" && pwd)
seconds=${2:-30}
modes=("${@:3}")
[ ${#modes[@]} -gt 0 ] || modes=(3d 2d)

if [ -z "${MEASURE_PLAY_MODE:-}" ]; then
  for mode in "${modes[@]}"; do
    case $mode in 3d | 2d) ;; *) echo "measure-play: the mode is 3d or 2d, not \"$mode\"" >&2; exit 2 ;; esac
    WORK=$(mktemp -d)
    export WORK MEASURE_PLAY_MODE=$mode
    export XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    status=0
    "$here/virtual-display.sh" 1024x768x24 bash "${BASH_SOURCE[0]}" "$build" "$seconds" || status=$?
    rm -rf "$WORK"
    [ "$status" = 0 ] || exit "$status"
  done
  exit
fi

export GAME="$build/greenatlas" CLOSER="$build/tools/close_window" SHOTS="$WORK/shots"
mkdir -p "$SHOTS"
source "$here/../tests/game/app/xvfb/game_steps.sh"
source "$here/../tests/game/app/xvfb/adventure_steps.sh"
source "$here/measure-steps.sh"

if [ "$MEASURE_PLAY_MODE" = 2d ]; then
  "$build/tools/settings_tool" set-number 'SOFTWARE\Brightfold\Pastimes\GreenAtlas' Is3D 0
fi
start_as_new_player Ann
open_world_map
press_done
pass_introduction
dismiss_tip
wait_for settled board_settled || fail "the board never settled"
sleep 2

measure_rest "$pid" "$seconds" "in play ($MEASURE_PLAY_MODE)"
stop adventure
