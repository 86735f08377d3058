#!/usr/bin/env bash
# A recorded run of the probe application that crashes: clicked twice in a real window under
# a virtual display, then sent SIGSEGV. It must leave crash.txt in its working folder and a
# demo that loads and replays, headless, up to its last event: both clicks. The runs work in
# the scratch folder (-changedir), which holds the probe's content through a link.
# Usage: app_probe_crash_demo.sh APP_PROBE
set -euo pipefail
# Each run gets a virtual display of its own.
display="$(cd "$(dirname "$0")/../../../tools" && pwd)/virtual-display.sh"

probe=$1
source "$(dirname "$0")/probe_environment.sh"
ln -s "$(dirname "$probe")/probe_files" "$work/probe_files"

cat > "$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -euo pipefail
probe=$1 work=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
"$probe" -changedir="$work" -record -demofile=crashed.dmo > "$work/record.out" 2> "$work/record.err" &
pid=$!
timeout 20 bash -c "until grep -q loaded '$work/record.out'; do sleep 0.1; done" || fail "loading never ended"
window=$(timeout 20 xdotool search --sync --onlyvisible --name "GreenAtlas framework probe" | tail -n 1)
xdotool mousemove --window "$window" 400 300
sleep 0.3
for click in 1 2; do
  xdotool click 1
  timeout 10 bash -c "until grep -q 'clicked $click' '$work/record.out'; do sleep 0.1; done" ||
    fail "click $click did not reach the button"
  sleep 0.3
done
kill -SEGV "$pid"
status=0
wait "$pid" || status=$?
[ "$status" != 0 ] || fail "the crashed run exited 0"
DRIVE
chmod +x "$work/drive.sh"

fail() { echo "FAIL: $*" >&2; for f in "$work"/*.out "$work"/*.err; do echo "--- $f" >&2; cat "$f" >&2; done; exit 1; }
timeout 120 "$display" 1024x768x24 "$work/drive.sh" "$probe" "$work" || fail "the recorded run"

grep -q '^Exception: Access Violation' "$work/crash.txt" || fail "no report of the crash"
demo=$(find "$XDG_DATA_HOME" -name crashed.dmo)
[ -n "$demo" ] || fail "the crashed run left no demo"

# The replay, headless: the same clicks at the same updates, then it runs on until told.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
"$probe" -changedir="$work" -play -demofile=crashed.dmo -seconds=8 > "$work/replay.out" 2> "$work/replay.err" ||
  fail "the replay exited with $?"
[ "$(grep -c '^clicked' "$work/replay.out")" = 2 ] || fail "the replay did not repeat both clicks"
if grep -q 'the replay ends here' "$work/replay.err"; then fail "the demo's stream was broken"; fi
echo "passed"
