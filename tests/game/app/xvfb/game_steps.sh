# Steps shared by the scenarios that play the game under a virtual display (sourced; see
# play_under_xvfb.sh, which sets GAME, CLOSER, WORK and SHOTS).
set -euo pipefail
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
profiles="$XDG_DATA_HOME/Brightfold/Green Atlas/GAData/profiles.dat"

fail() { echo "FAIL: $*" >&2; exit 1; }

# The window's client area lies at (112, 64) on the 1024 x 768 screen. Probes and clicks
# take positions in the game's own 800 x 600 coordinates.
readonly client_x=112 client_y=64
shot() { import -window root "$SHOTS/$1.png"; }
# The pixel's "r g b" at a game position of the named screenshot.
pixel() {
  convert "$SHOTS/$1.png" -format "%[fx:int(255*p{$(($2 + client_x)),$(($3 + client_y))}.r)] %[fx:int(255*p{$(($2 + client_x)),$(($3 + client_y))}.g)] %[fx:int(255*p{$(($2 + client_x)),$(($3 + client_y))}.b)]" info:
}
# True when every channel of the pixel is above the value.
brighter() {
  local r g b
  read -r r g b < <(pixel "$1" "$2" "$3")
  [ "$r" -gt "$4" ] && [ "$g" -gt "$4" ] && [ "$b" -gt "$4" ]
}
# True when the pixel is within 12 of the colour in every channel.
colour_near() {
  local r g b
  read -r r g b < <(pixel "$1" "$2" "$3")
  local dr=$((r - $4)) dg=$((g - $5)) db=$((b - $6))
  [ "${dr#-}" -le 12 ] && [ "${dg#-}" -le 12 ] && [ "${db#-}" -le 12 ]
}
# Shoots until the test holds, for up to 60 seconds.
wait_for() {
  local name=$1
  shift
  for _ in $(seq 1 120); do
    shot "$name"
    "$@" "$name" && return 0
    sleep 0.5
  done
  return 1
}
click() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.3
  xdotool click 1
}
# Away from every button, which would change under the pointer.
park_pointer() { xdotool mousemove --window "$window" 700 100; }

# The parchment of a dialog's panel, left of the main menu's board.
panel_shown() { brighter "$1" 238 386 200; }
# The pale face of the main menu's first button, on the board's dark wood, (nearly) at full
# strength: the menu's buttons fade in together and take no click before they are fully
# shown, at most two updates later.
menu_buttons_shown() { brighter "$1" 330 232 200; }
# Dark letters on the welcome sign: the greeting and the player's name.
greeting_shown() {
  local white
  white=$(convert "$SHOTS/$1.png" -crop 125x45+140+325 +repage -colorspace Gray -threshold 60% -format "%[fx:mean]" info:)
  awk -v w="$white" 'BEGIN { exit !(w < 0.97) }'
}

# Starts the program with the arguments that follow the run's name and waits for its
# content and its window.
launch() {
  local run=$1
  shift
  "$GAME" "$@" > "$WORK/$run.out" 2>&1 &
  pid=$!
  timeout 60 bash -c "until grep -q '^Resource Loading Time' '$WORK/$run.out'; do sleep 0.2; done" ||
    fail "$run: loading never ended"
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "Green Atlas" | tail -n 1) ||
    fail "$run: no window showed"
}

# "Click to start", below the title's loading bar, once the loading is over: its label in
# its own pale yellow, or in the one it takes under the pointer, at (nearly) full strength.
# The button fades in, in 64 updates, and takes a click only once it is fully shown.
click_to_start_shown() {
  local share label_colours
  label_colours="(abs(r - 239/255) < 0.05 && abs(g - 234/255) < 0.05 && abs(b - 135/255) < 0.05)"
  label_colours+=" || (abs(r - 240/255) < 0.05 && abs(g - 240/255) < 0.05 && abs(b - 100/255) < 0.05) ? 1 : 0"
  share=$(convert "$SHOTS/$1.png" -crop "160x30+$((320 + client_x))+$((520 + client_y))" +repage \
    -fx "$label_colours" -format "%[fx:mean]" info:)
  awk -v s="$share" 'BEGIN { exit !(s > 0.02) }'
}
# Clicks "Click to start" once it shows, and again for as long as its label stays: a click
# the fading button did not take is made again, and the label goes at the click it takes.
# A click more, made before the game drew that, lands on the title as it fades out, seconds
# before the next screen. Arguments: the run's name. Shots: RUN_title_ready,
# RUN_title_clicked.
pass_title() {
  park_pointer
  wait_for "$1_title_ready" click_to_start_shown || fail "$1: the title never offered Click to start"
  for _ in $(seq 1 20); do
    click 400 535
    shot "$1_title_clicked"
    click_to_start_shown "$1_title_clicked" || return 0
  done
  fail "$1: Click to start never took a click"
}

# Starts the game, waits for its content and clicks through the title.
start() {
  launch "$1"
  pass_title "$1"
}

# Closes the window as a player would and expects a clean exit.
stop() {
  local run=$1
  "$CLOSER" "$window"
  local status=0
  wait "$pid" || status=$?
  [ "$status" = 0 ] || fail "$run: exit status $status after the window was closed"
  if grep -q 'FATAL ERROR' "$WORK/$run.out"; then fail "$run: an error was shown"; fi
}

# Types the name into the open name entry and presses Enter.
enter_name() {
  xdotool type --window "$window" --delay 100 "$1"
  xdotool key --window "$window" Return
}

# Writes a prepared player into the data folder through the host's write command; the
# arguments follow "write".
write_profile() {
  "$GAME" write "$@" >> "$WORK/write.out" 2>&1 || { cat "$WORK/write.out" >&2; fail "no profile was written"; }
}
# As start, with the arguments that follow the run's name given to the program.
start_with() {
  launch "$@"
  pass_title "$1"
}

# The area of the shot, a crop geometry in game positions, agrees with the same area of the
# shot of that name that wait_for took before: what fades or moves there has come to rest.
# Arguments: AREA SHOT.
settled_in() {
  local w h x y before="$WORK/settled_$2_$1.png"
  IFS='x+' read -r w h x y <<<"$1"
  convert "$SHOTS/$2.png" -crop "${w}x$h+$((x + client_x))+$((y + client_y))" +repage "$WORK/area_now.png"
  if [ -e "$before" ] && [ "$(compare -metric AE "$WORK/area_now.png" "$before" null: 2>&1 || true)" = 0 ]; then
    return 0
  fi
  mv "$WORK/area_now.png" "$before"
  return 1
}

# The developer keys, which Ctrl+Alt+K switches on (once for a run): F10 halts the game after
# one more update and its draw, and each further F10 runs one update and draws it; Shift+F10
# lets it run on. While halted the game still takes the window's input at once. A step that
# depends on what the game does within a short time holds the game, acts, and lets it go on
# an update or a few at a time, so that what it sees does not depend on how fast the
# machine draws.
halt() {
  if [ "${developer_keys:-}" != "$pid" ]; then
    xdotool key --window "$window" ctrl+alt+k
    developer_keys=$pid
  fi
  xdotool key --window "$window" F10
}
# Runs the halted game on by up to UPDATES updates at a time, shooting after each time,
# until the test holds; at most 60 times. A state that lasts longer than UPDATES updates is
# not stepped over. The F10s go 50 ms apart, about the time an update's draw takes on a
# busy machine: F10s that the game reads together run one update. Arguments: UPDATES NAME
# TEST [ARGUMENTS...].
step_until() {
  local updates=$1 name=$2 keys=() n
  shift 2
  for ((n = 0; n < updates; ++n)); do keys+=(F10); done
  for ((n = 0; n < 60; ++n)); do
    xdotool key --window "$window" --delay 50 "${keys[@]}"
    shot "$name"
    "$@" "$name" && return 0
  done
  return 1
}
# Shift+F10: the halted game runs on, and wait_for waits for the test, which only a running
# game is to pass. The game reads Shift as it stands when it handles the F10, which may be
# after Shift's release has arrived: Shift stays down until the test holds, which shows that
# the game took the keys. Arguments: as wait_for's.
resume_until() {
  local status=0
  xdotool keydown --window "$window" shift key --window "$window" F10
  wait_for "$@" || status=$?
  xdotool keyup --window "$window" shift
  return "$status"
}
