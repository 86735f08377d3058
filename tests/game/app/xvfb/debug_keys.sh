# The developer keys in the game: Ctrl+Alt+K switches them on, F3 then shows the frame rate
# in the bottom-right corner of the picture, which a shot taken before does not have, and
# F11 saves what the screen shows as _screenshots/image1.png below the application-data
# folder. Both shots stay in the build tree.
source "$(dirname "${BASH_SOURCE[0]}")/game_steps.sh"

# The overlay's corner of the game's picture: 50 pixels wide, 10 in from the right and the
# bottom edge.
readonly corner="60x30+$((client_x + 740))+$((client_y + 570))"
# The share of the corner whose channels differ by more than 2 (of 255) between two shots,
# in parts per thousand.
corner_differs() {
  convert "$SHOTS/$1.png" -crop "$corner" +repage "$WORK/a.png"
  convert "$SHOTS/$2.png" -crop "$corner" +repage "$WORK/b.png"
  local pixels
  pixels=$(compare -metric AE -fuzz 0.9% "$WORK/a.png" "$WORK/b.png" null: 2>&1 || true)
  echo $((pixels * 1000 / 1800))
}
# The overlay's black box, below its text.
overlay_shown() { colour_near "$1" 742 588 0 0 0; }

start debug_keys
wait_for debug_keys_before panel_shown || fail "the name entry never appeared"
park_pointer
# The corner before the keys: the same in two shots in a row, whatever settles after the
# pointer's move.
settled=
for _ in $(seq 1 40); do
  shot debug_keys_before
  sleep 0.2
  shot debug_keys_again
  [ "$(corner_differs debug_keys_before debug_keys_again)" = 0 ] && { settled=yes; break; }
done
[ -n "$settled" ] || fail "the corner never settled"
overlay_shown debug_keys_before && fail "the corner is black before the overlay was asked for"

xdotool key --window "$window" ctrl+alt+k F3
wait_for debug_keys_overlay overlay_shown || fail "F3 showed no overlay in the corner"
changed=$(corner_differs debug_keys_before debug_keys_overlay)
[ "$changed" -gt 300 ] || fail "the corner changed in only $changed of 1000 pixels"

xdotool key --window "$window" F11
# The picture is written in place: it is whole once it decodes, with the overlay's black
# box in its corner.
saved=
for _ in $(seq 1 40); do
  screenshot=$(find "$XDG_DATA_HOME" -path '*/_screenshots/image1.png' | head -n 1)
  if [ -n "$screenshot" ] && cp "$screenshot" "$SHOTS/debug_keys_f11.png" &&
    [ "$(convert "$SHOTS/debug_keys_f11.png" -format '%wx%h %[fx:int(255*p{742,588}.r)]' info: 2> /dev/null)" = "800x600 0" ]; then
    saved=yes
    break
  fi
  sleep 0.25
done
[ -n "$saved" ] || fail "F11 saved no picture of the game as _screenshots/image1.png below the application-data folder"
stop debug_keys
