# Steps shared by the scripts that start the game headless (sourced): fresh XDG folders in
# a temporary WORK folder, the dummy drivers, and one start of the game that loads, runs
# until it is asked to close (SIGTERM, which reaches it as the window's close) and exits 0.
# Needs GAME.
set -euo pipefail

pid=
work=$(mktemp -d)
trap 'kill "$pid" 2> /dev/null || true; rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

fail() { cat "$work/out"; echo "FAIL: $*"; exit 1; }

# One start, from the work folder: the game finds its content in its own folder. Its output
# is in $work/out.
run_game() {
  (cd "$work" && exec "$GAME") > "$work/out" 2>&1 &
  pid=$!
  for _ in $(seq 1 600); do
    grep -q '^Resource Loading Time' "$work/out" && break
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
  done
  grep -q '^Resource Loading Time' "$work/out" || fail "loading never ended"
  # Still running after loading, until it is closed.
  sleep 1
  kill -0 "$pid" 2> /dev/null || fail "the game ended by itself"
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  [ "$status" = 0 ] || fail "exit status $status"
  if grep -q 'FATAL ERROR' "$work/out"; then fail "an error was shown"; fi
}
