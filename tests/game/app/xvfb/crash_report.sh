# The game asked to crash (-crash) in a real window: it writes crash.txt in its working
# folder and starts again in its report run, whose window "Fatal Error!" shows the header,
# the report named from the game's map file in a white box, and one "Close Now" across the
# foot (this edition sets no report server). The window is shot for the eye and checked for
# that look. "Close Now" ends the run with the status of the crash, 128 + 11, and so does the
# window's close box.
source "$(dirname "${BASH_SOURCE[0]}")/game_steps.sh"

# The crashed run's working folder, where crash.txt goes and the report run looks for the
# game's map file.
readonly folder="$WORK/crashed"
mkdir -p "$folder"
map="$(dirname "$GAME")/greenatlas.map"
[ -f "$map" ] || fail "the build wrote no map file beside the game"
cp "$map" "$folder/"

# The report window's client area is 400 x 300; positions below are in it.
readonly close_now_x=200 close_now_y=280

# Shots of the report window alone, so that positions are the window's own.
window_shot() { import -window "$window" "$SHOTS/$1.png"; }
# True when the pixel of the window's shot is within 12 of the colour in every channel.
window_colour_near() {
  local r g b
  read -r r g b < <(convert "$SHOTS/$1.png" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:)
  local dr=$((r - $4)) dg=$((g - $5)) db=$((b - $6))
  [ "${dr#-}" -le 12 ] && [ "${dg#-}" -le 12 ] && [ "${db#-}" -le 12 ]
}
# True when some of the region (a crop geometry) is dark: text is drawn there.
holds_text() {
  local dark
  dark=$(convert "$SHOTS/$1.png" -crop "$2" +repage -colorspace Gray -threshold 40% -negate -format "%[fx:mean]" info:)
  awk -v d="$dark" 'BEGIN { exit !(d > 0.01) }'
}
# The dialog's look: the button face around everything, the header's text, the white box with
# its grey edge holding the report's lines, and the button's label in the row at the foot.
report_window_shown() {
  window_colour_near "$1" 3 3 212 212 212 && window_colour_near "$1" 396 296 212 212 212 &&
    holds_text "$1" 384x20+8+8 &&
    window_colour_near "$1" 8 150 128 128 128 && window_colour_near "$1" 10 94 255 255 255 &&
    holds_text "$1" 360x160+10+96 &&
    holds_text "$1" 380x20+10+270
}

# Starts the game that crashes and waits for the report run's window, drawn.
crash() {
  local run=$1
  rm -f "$folder/crash.txt"
  (cd "$folder" && exec "$GAME" -crash) > "$WORK/$run.out" 2>&1 &
  pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Fatal Error!$' | tail -n 1) ||
    fail "$run: the report window never appeared"
  for _ in $(seq 1 60); do
    window_shot "$run"
    report_window_shown "$run" && return 0
    sleep 0.5
  done
  fail "$run: the report window does not look like the report"
}

# The run ends as the crashed process would have: by its signal's status.
ends_with_crash_status() {
  local run=$1 status=0
  timeout 30 tail --pid="$pid" -f /dev/null || fail "$run: the report run did not end"
  wait "$pid" || status=$?
  [ "$status" = 139 ] || fail "$run: exit status $status, not 128 + 11"
}

crash crash_report
[ -f "$folder/crash.txt" ] || fail "no crash.txt"
[ "$(grep -c $'\r$' "$folder/crash.txt")" = "$(wc -l < "$folder/crash.txt")" ] || fail "a line of crash.txt lacks its CR"
if grep -q $'\r\r' "$folder/crash.txt"; then fail "crash.txt holds doubled line ends"; fi
# The function that crashes on purpose and main: frames that no build inlines away.
for frame in '.*CrashOnPurpose\(\)' 'main'; do
  grep -qE "^[0-9A-F]{8,}  [0-9A-F]{8,}  $frame\+0x" "$folder/crash.txt" ||
    fail "crash.txt is not named from the map file: no frame $frame"
done
click "$close_now_x" "$close_now_y"
ends_with_crash_status crash_report

crash crash_report_close_box
"$CLOSER" "$window"
ends_with_crash_status crash_report_close_box
