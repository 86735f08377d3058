#!/usr/bin/env bash
# Starts the game as a player would, headless, from main.pak beside it: it must load the
# resource group "Game", keep running until it is asked to close (SIGTERM, which reaches it
# as the window's close), then save the players' files and exit 0.
# Usage: game_headless_start.sh GREENATLAS
GAME=$1
source "$(dirname "${BASH_SOURCE[0]}")/headless_steps.sh"

run_game
cat "$work/out"
data="$XDG_DATA_HOME/Brightfold/Green Atlas/GAData"
[ "$(stat -c %s "$data/options.dat")" = 18 ] || { echo "FAIL: options.dat not saved"; exit 1; }
[ "$(stat -c %s "$data/scoreslists.dat")" = 180 ] || { echo "FAIL: scoreslists.dat not saved"; exit 1; }
echo "passed"
