#!/usr/bin/env bash
# Starts the game headless three times, as a player would on a machine whose display
# passes the 3D capability test: the first start tests, stores the results under Test3D
# and runs in 3D; the second reuses the stored results without testing again and runs in
# 3D; with "Is3D" stored as 0 (3D switched off by the player), the third runs in 2D. The
# display says in its log when it draws through Direct3D.
# Usage: game_headless_3d.sh GREENATLAS SETTINGS_TOOL
GAME=$1
settings=$2
source "$(dirname "${BASH_SOURCE[0]}")/headless_steps.sh"
key='SOFTWARE\Brightfold\Pastimes\GreenAtlas'
test3d="$key\\Test3D"

value() { "$settings" get "$1" "$2" || echo "(missing)"; }

# A start that tests anew takes back a stored "Is3D" (the new results decide); one that
# reuses the stored results keeps it. So "Is3D" stored as 1, as a player who kept 3D on
# has it, shows whether the second start tested again.
run_game
[ "$(value "$test3d" Version)" = 2 ] || fail "no test results were stored"
[ "$(value "$test3d" FailureReason)" = "" ] || fail "the test failed: $(value "$test3d" FailureReason)"
[ "$(value "$test3d" Warning)" = "" ] || fail "the test warned: $(value "$test3d" Warning)"
grep -q '^Drawing through Direct3D' "$work/out" || fail "the first start did not draw in 3D"
"$settings" set-number "$key" Is3D 1

run_game
grep -q '^Drawing through Direct3D' "$work/out" || fail "the second start did not draw in 3D"
[ "$(value "$key" Is3D)" = 1 ] || fail "the second start tested again"

"$settings" set-number "$key" Is3D 0
run_game
if grep -q '^Drawing through Direct3D' "$work/out"; then fail "a start with 3D switched off drew in 3D"; fi
[ "$(value "$key" Is3D)" = 0 ] || fail "a start with 3D switched off changed it"
echo "passed"
