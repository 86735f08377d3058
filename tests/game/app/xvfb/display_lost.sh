# The display goes away under a game in play (the X server ends): the game stores the
# running board as a close stores it and ends within a few seconds, with a close's status
# and no report from the sanitizers or the runtime.
source "$(dirname "${BASH_SOURCE[0]}")/game_steps.sh"
source "$(dirname "${BASH_SOURCE[0]}")/adventure_steps.sh"

# Cells of the saved board without a tile: a new game's record has all 36 so.
empty_cells() { { grep -ao 'none' "$profiles" || true; } | wc -l; }

start_as_new_player Eve
open_world_map
press_done
pass_introduction
dismiss_tip
wait_for settled board_settled || fail "the board never settled"
before=$(empty_cells)

kill "$VIRTUAL_DISPLAY_PID"
timeout 20 tail --pid="$pid" -f /dev/null || fail "the game outlived its display by 20 s"
status=0
wait "$pid" || status=$?
[ "$status" = 0 ] || fail "exit status $status after the display went away"
! grep -E -q 'Sanitizer|runtime error|Dead Reference|terminate called' "$WORK/adventure.out" ||
  fail "a report at the end: $(grep -E -m 3 'Sanitizer|runtime error|Dead Reference|terminate called' "$WORK/adventure.out")"
grep -q 'The display connection was lost' "$WORK/adventure.out" || fail "the loss was not handled"
after=$(empty_cells)
[ $((before - after)) = 36 ] || fail "profiles.dat does not hold the board: $before empty cells before, $after after"
