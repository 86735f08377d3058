#!/usr/bin/env bash
# The game asked to crash (-crash) while recording a demo, headless: it writes crash.txt in
# its working folder and saves the demo, then starts again in its report run, which names
# the report's addresses from the map file beside the game, prints the report window's texts
# to stderr and ends with 128 + 11.
# Usage: game_crash_headless.sh GREENATLAS
GAME=$1
source "$(dirname "${BASH_SOURCE[0]}")/headless_steps.sh"

map="$(dirname "$GAME")/greenatlas.map"
[ -f "$map" ] || fail "the build wrote no map file beside the game"
cp "$map" "$work/"

status=0
(cd "$work" && exec "$GAME" -record -demofile=crashed.dmo -crash) > "$work/out" 2>&1 || status=$?
[ "$status" = 139 ] || fail "exit status $status, not 128 + 11"
report="$work/crash.txt"
[ -f "$report" ] || fail "no crash.txt"

# One CR LF per line, never a doubled CR.
[ "$(grep -c $'\r$' "$report")" = "$(wc -l < "$report")" ] || fail "a line of crash.txt lacks its CR"
if grep -q $'\r\r' "$report"; then fail "crash.txt holds doubled line ends"; fi

text=$(tr -d '\r' < "$report")
expect() { grep -qE "$1" <<< "$text" || { cat "$report"; fail "crash.txt lacks: $1"; }; }
expect '^Exception: Access Violation \(code 0xc0000005\) at address [0-9A-F]{8,} in thread [0-9A-F]+$'
expect '^Module: greenatlas$'
# The faulting function, named from the map file, and the stack beneath it down to main:
# frames that no build inlines away (the function that crashes on purpose is kept whole).
expect '^Logical Address: .*CrashOnPurpose'
expect '^[0-9A-F]{8,}  [0-9A-F]{8,}  .*CrashOnPurpose\(\)\+0x[0-9A-F]+ greenatlas$'
expect '^[0-9A-F]{8,}  [0-9A-F]{8,}  main\+0x[0-9A-F]+ greenatlas$'
expect '^RIP:[0-9A-F]{16} RSP:[0-9A-F]{16}  RBP:[0-9A-F]{16}$'
expect '^Windows Ver: NT [0-9]+\.[0-9]+ '
expect '^Product: Green Atlas$'
expect '^Time Loaded: [0-9]{2}:[0-9]{2}:[0-9]{2}$'

# The report window's texts, headless, on stderr.
for shown in 'Fatal Error!' 'An unexpected error has occured!' 'Exception: Access Violation' 'Close Now'; do
  grep -qF "$shown" "$work/out" || fail "the report run did not show: $shown"
done
demo="$XDG_DATA_HOME/Brightfold/Green Atlas/crashed.dmo"
[ "$(head -c 4 "$demo" | od -An -tx1 | tr -d ' ')" = 78efbe42 ] || fail "no demo saved with the report"
echo "passed"
