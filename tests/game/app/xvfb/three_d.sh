# The game drawn through Direct3D and in 2D looks the same. The first start passes the 3D
# capability test and draws the title's fading logos, the title and the main menu (with its
# mirrored buttons) through the 3D device; a player's "3D off" stored in the settings, the
# second start draws them in 2D. The settled title and menu agree within the drawing paths'
# tolerance; the fading logos are shot for the eye.
# Needs SETTINGS_TOOL, the settings-store tool.
source "$(dirname "${BASH_SOURCE[0]}")/game_steps.sh"
key='SOFTWARE\Brightfold\Pastimes\GreenAtlas'

# The share of the game's picture (a region of it) whose channels differ by more than 2 (of
# 255) between two screenshots, in parts per thousand.
differing() {
  local area=$3
  convert "$SHOTS/$1.png" -crop "$area" +repage "$WORK/a.png"
  convert "$SHOTS/$2.png" -crop "$area" +repage "$WORK/b.png"
  local pixels
  pixels=$(compare -metric AE -fuzz 0.9% "$WORK/a.png" "$WORK/b.png" null: 2>&1 || true)
  local total
  total=$(convert "$WORK/a.png" -format "%[fx:w*h]" info:)
  echo $((pixels * 1000 / total))
}
# The game's whole picture as a crop geometry of a screenshot.
readonly whole="800x600+${client_x}+${client_y}"

# The title at rest: Click to start fully shown, and the picture as in the shot before.
title_settled() { click_to_start_shown "$1" && settled_in 800x600+0+0 "$1"; }
# The main menu at rest: its buttons faded in, and the picture as in the shot before.
menu_settled() { menu_buttons_shown "$1" && settled_in 800x600+0+0 "$1"; }

# Shoots the logos while they fade, then waits for the title's settled picture.
title_shots() {
  local run=$1
  sleep 0.3
  shot "${run}_logo_fading"
  park_pointer
  wait_for "${run}_title" title_settled || fail "$run: the title never came to rest with its Click to start"
}

launch three_d
grep -q '^Drawing through Direct3D' "$WORK/three_d.out" || fail "the first start does not draw through Direct3D"
title_shots three_d
pass_title three_d
wait_for three_d_name_entry panel_shown || fail "3D: the name entry never appeared"
enter_name "Ann"
park_pointer
wait_for three_d_menu menu_settled || fail "3D: the main menu never came to rest"
stop three_d

"$SETTINGS_TOOL" set-number "$key" Is3D 0
launch two_d
if grep -q '^Drawing through Direct3D' "$WORK/two_d.out"; then fail "the start with 3D off draws through Direct3D"; fi
title_shots two_d
pass_title two_d
park_pointer
wait_for two_d_menu menu_settled || fail "2D: the main menu never came to rest"
stop two_d

title=$(differing three_d_title two_d_title "$whole")
menu=$(differing three_d_menu two_d_menu "$whole")
echo "differing pixels: title ${title}/1000, menu ${menu}/1000"
[ "$title" -le 5 ] || fail "the title in 3D and 2D differ in ${title}/1000 of the picture"
[ "$menu" -le 5 ] || fail "the main menu in 3D and 2D differs in ${menu}/1000 of the picture"
