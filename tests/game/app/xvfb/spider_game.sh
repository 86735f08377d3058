# The spider game that closes the Amazon, through the game host: a player saved in the
# Amazon's last stage one chain from its end continues it; the chain is dragged, the goal is
# complete, and the page before the mini-game leads on to the spider game. Its intro uncovers
# the background and offers Start. Seven clicks, each under a spider of the first row, move
# the cannon there and fire a shot that cuts the spider's thread: the spider falls away. The
# cannon then waits under the eighth spider, which on its next descent touches it and ends
# the game early. Done hands the 700 points back and opens the level report; the score saved
# when the window closes holds them.
source "$(dirname "${BASH_SOURCE[0]}")/game_steps.sh"
source "$(dirname "${BASH_SOURCE[0]}")/adventure_steps.sh"
source "$(dirname "${BASH_SOURCE[0]}")/mini_game_steps.sh"

readonly background=amazon.png score=1000
# The first row's spiders hang 49 pixels apart from x 250, on threads from y 20, and move
# only up and down, at most to y 520 (where a spider touches the cannon below it). Around
# each, a column of the field from y 20 to 500, clear of the cannon. The pointer, which
# shows in the shots, moves the cannon from below that column (aim_y).
readonly first_spider_x=250 spider_pitch=49 spiders=8 hit_spiders=7 aim_y=505
spider_x() { echo $((first_spider_x + $1 * spider_pitch)); }
# The share of the column that differs from the bare background: near 0 once the spider and
# its thread are gone. Arguments: SHOT SPIDER.
spider_column_difference() {
  local difference
  difference=$(picture_difference_at "$1" $(($(spider_x "$2") - 14)) 20 28 480)
  echo "$1: spider $2 column $difference" >> "$SHOTS/probes.log"
  echo "$difference"
}
# The mean difference between an area of the screenshot and the same area of the
# background. Arguments: SHOT X Y W H.
picture_difference_at() {
  convert "$SHOTS/$1.png" -crop "$4x$5+$(($2 + client_x))+$(($3 + client_y))" +repage "$WORK/shot_area.png"
  convert "$pictures/../minigame/$background" -crop "$4x$5+$2+$3" +repage "$WORK/background_area.png"
  { compare -metric MAE "$WORK/shot_area.png" "$WORK/background_area.png" null: 2>&1 || true; } |
    sed 's/.*(\(.*\))/\1/'
}
# A spider on its thread changes a column by about 0.025, its thread alone by 0.006.
spider_hangs() { awk -v d="$(spider_column_difference "$2" "$1")" 'BEGIN { exit !(d > 0.012) }'; }
spider_gone() { awk -v d="$(spider_column_difference "$2" "$1")" 'BEGIN { exit !(d < 0.003) }'; }
wave_hangs() {
  local spider
  for ((spider = 0; spider < spiders; ++spider)); do spider_hangs "$spider" "$1" || return 1; done
}
# A shot rises from the cannon as a potato: one is looked for low in the column of each of
# the first six spiders. The seventh's may lie under the cannon, which stays there.
shots_below_spiders() {
  local spider difference
  for ((spider = 0; spider < hit_spiders - 1; ++spider)); do
    read -r difference _ < <(find_picture "$1" $(($(spider_x $spider) - 25)) 380 50 180 ../minigame/potato.png 4 4 10 8)
    echo "$1: shot below spider $spider $difference" >> "$SHOTS/probes.log"
    awk -v d="$difference" 'BEGIN { exit !(d < 0.1) }' || return 1
  done
}
shot_spiders_gone() {
  local spider
  for ((spider = 0; spider < hit_spiders; ++spider)); do spider_gone "$spider" "$1" || return 1; done
}
eighth_spider_left() { shot_spiders_gone "$1" && spider_hangs $hit_spiders "$1"; }

: > "$SHOTS/probes.log"
write_profile --habitat Amazon --stage 6 --next-level 0 --score $score --one-goal-left
start_with spider_game run
park_pointer
wait_for menu menu_buttons_shown || fail "the main menu's buttons never showed"
play_last_chain $score
reach_ready_panel $background
# A spider hangs for 250 updates at least before it may sink towards the cannon, which
# ends the game if it is under the spider. The game is halted at the ready panel and Start
# pressed; the game is run on an update at a time until play shows the wave, the shots are
# fired while it is halted, and then it runs on: the shots meet the spiders however long the
# machine takes over the shots and their checks. It stays short of those 250 updates: at
# most 60 each for play, the wave and the shots.
halt
press_start
park_pointer
step_until 1 playing mini_game_playing $background || fail "Start did not start the mini-game"
step_until 1 wave wave_hangs || fail "the first wave's eight spiders never hung in their columns"
# Each move takes the cannon under the spider, each click fires a shot from there.
shots=()
for ((spider = 0; spider < hit_spiders; ++spider)); do
  shots+=(mousemove --window "$window" "$(spider_x $spider)" "$aim_y" click 1)
done
xdotool "${shots[@]}"
step_until 1 shots_fired shots_below_spiders || fail "the clicks under the first seven spiders fired no shots"
# The shot spiders fall away. The eighth hangs on: the wave was shot at before its spiders
# came to rest on their threads, and it may still swing out of its column for a while.
if ! resume_until hits eighth_spider_left; then
  shot_spiders_gone hits || fail "the shots under the first seven spiders did not bring them down"
  fail "the eighth spider's thread went without a shot"
fi
# The cannon follows the pointer along the bottom.
xdotool mousemove --window "$window" "$(spider_x $hit_spiders)" $aim_y
wait_for finish mini_game_panel $background || fail "the spider over the cannon never ended the game with Done"
click $((mini_button_x + 100)) $((mini_button_y + 25))
park_pointer
wait_for report report_done_offered || fail "the mini-game's Done did not open the level report"
stop spider_game
# The chain's 150 points and the filled frame's 2500 on top of the saved 1000, and 100 a hit.
[ "$(saved_score)" = $((score + 150 + 2500 + 100 * hit_spiders)) ] ||
  fail "the saved score is $(saved_score), not the game's and the mini-game's points"
