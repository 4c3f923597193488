#!/usr/bin/env bash
# Runs every libFuzzer target for the given number of seconds each (default 10).
# usage: fuzz/run.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS]}
seconds=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
status=0
for bin in "$build"/fuzz/*_fuzz; do
  [ -f "$bin" ] && [ -x "$bin" ] || continue # not the corpus-*_fuzz folders of earlier runs
  name=$(basename "$bin")
  corpus="$build/fuzz/corpus-$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$here/seeds/$name" ] && seeds=("$here/seeds/$name")
  echo "== $name (${seconds}s)"
  if ! "$bin" -max_total_time="$seconds" -max_len=4096 -print_final_stats=0 \
        -artifact_prefix="$build/fuzz/$name-" "$corpus" "${seeds[@]}" > "$build/fuzz/$name.log" 2>&1; then
    echo "FAILED: $name (see $build/fuzz/$name.log)"; tail -n 30 "$build/fuzz/$name.log"; status=1
  fi
done
exit $status
