# The measuring step shared by the scripts that measure the game at rest (sourced).

# CPU time (user plus system) of a process so far, in clock ticks. The command name in
# /proc/PID/stat is in parentheses and may hold spaces, so fields count from its end.
cpu_ticks() {
  local stat
  stat=$(cat "/proc/$1/stat")
  stat=${stat##*) }
  read -r -a fields <<< "$stat"
  echo $((fields[11] + fields[12]))
}

# Watches the process for SECONDS and prints its peak resident memory (VmHWM) and the share
# of one core it used meanwhile. Arguments: PID SECONDS WHERE (as the lines name it).
measure_rest() {
  local ticks_before ticks_after peak_kb
  ticks_before=$(cpu_ticks "$1")
  sleep "$2"
  ticks_after=$(cpu_ticks "$1")
  peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$1/status")
  awk -v kb="$peak_kb" -v ticks=$((ticks_after - ticks_before)) -v hz="$(getconf CLK_TCK)" -v s="$2" -v where="$3" \
    'BEGIN { printf "VmHWM %s: %.1f MB\nCPU %s: %.3f of a core over %d s\n", where, kb / 1024, where, ticks / hz / s, s }'
}
