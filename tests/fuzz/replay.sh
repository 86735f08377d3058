#!/usr/bin/env bash
# Runs a fuzz target once on every seed of its corpus and every input of a fault found before.
# Usage: replay.sh TARGET_PROGRAM SOURCE_FOLDER NAME
set -euo pipefail
program=$1 source=$2 name=$3
inputs=()
for folder in "$source/corpus/$name" "$source/regressions/$name"; do
  [ -d "$folder" ] || continue
  while IFS= read -r -d '' file; do inputs+=("$file"); done < <(find "$folder" -type f -print0 | sort -z)
done
if [ ${#inputs[@]} -eq 0 ]; then
  echo "$name has no seed corpus in $source/corpus/$name" >&2
  exit 1
fi
exec "$program" -timeout=30 "${inputs[@]}"
