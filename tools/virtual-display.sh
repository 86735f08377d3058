#!/usr/bin/env bash
# Runs a command under a virtual X display of its own and ends the display with it. The
# server picks a free display number itself (-displayfd) and holds it by its lock file, so
# that any number of these run side by side without racing for one. The command finds the
# server's process in VIRTUAL_DISPLAY_PID, to end the display under a program.
# Usage: virtual-display.sh WIDTHxHEIGHTxDEPTH COMMAND [ARGUMENTS...]
set -euo pipefail

screen=$1
shift
folder=$(mktemp -d)
server=
finish() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$folder"
}
trap finish EXIT

# The server writes the number once it takes connections. Only local clients reach it.
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$folder/number" 2>"$folder/server.log" &
server=$!
for _ in $(seq 1 300); do
  grep -q . "$folder/number" 2>/dev/null && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
number=$(head -n 1 "$folder/number" 2>/dev/null || true)
if [ -z "$number" ]; then
  echo "virtual-display.sh: the virtual display did not start:" >&2
  cat "$folder/server.log" >&2
  exit 1
fi

status=0
DISPLAY=":$number" VIRTUAL_DISPLAY_PID=$server "$@" || status=$?
exit "$status"
