#!/usr/bin/env bash
# vuxconv --decode=auto against the explicit options on the corpora of the corpus generator,
# in one run: the same bytes, and the time of each (best of five runs, the two interleaved; input in
# the page cache, output to a file), with the ratio auto / explicit.
#   bench/compare_auto.sh BUILD_DIR CORPUS_DIR
# (make the corpora first: python3 "$GEN_CORPUS" --size 64MiB --outdir CORPUS_DIR)
set -euo pipefail
build=$1
corpus=$2
vuxconv=$build/cli/vuxconv
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

seconds() { # seconds of one run of the command, output to $out/run
  local start end
  start=$(date +%s.%N)
  "$@" > "$out/run"
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }'
}

printf '| corpus | explicit options | explicit s | auto s | auto / explicit | chain chosen | same bytes |\n|---|---|---|---|---|---|---|\n'
while read -r name options; do
  input=$corpus/$name.txt
  [ -f "$input" ] || continue
  cat "$input" > /dev/null
  for to in utf-8 sjis; do
    # shellcheck disable=SC2086
    "$vuxconv" $options --to=$to "$input" > "$out/explicit"
    chain=$("$vuxconv" --decode=auto --explain --to=$to "$input" 2>&1 > "$out/auto" | sed 's/.*: //')
    same=no
    cmp -s "$out/explicit" "$out/auto" && same=yes
    best_e=999 best_a=999
    for _ in 1 2 3 4 5; do
      # shellcheck disable=SC2086
      e=$(seconds "$vuxconv" $options --to=$to "$input")
      a=$(seconds "$vuxconv" --decode=auto --to=$to "$input")
      best_e=$(awk -v x="$e" -v y="$best_e" 'BEGIN { print (x < y ? x : y) }')
      best_a=$(awk -v x="$a" -v y="$best_a" 'BEGIN { print (x < y ? x : y) }')
    done
    printf '| %s | `%s --to=%s` | %.3f | %.3f | %.2f | `%s` | %s |\n' "$name" "$options" "$to" "$best_e" "$best_a" \
      "$(awk -v x="$best_a" -v y="$best_e" 'BEGIN { print x / y }')" "$chain" "$same"
  done
done <<'LIST'
mail_qp_jis --decode=qp --jis
jis --decode=none --jis
euc --decode=none --no-jis --euc
url --decode=url --no-jis
LIST
