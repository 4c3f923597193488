#!/usr/bin/env bash
# vuxconv --decode=mail beside Python's email package and nkf -m on one generated mail, in one run:
# MB/s as the best of RUNS timed runs (input in the page cache, output to /dev/null), each peer as
# a ratio to vuxconv, the most memory each used (maximum resident set size from /usr/bin/time -v)
# against the input's size, a check of vuxconv's text against Python's, and the targets as PASS or
# FAIL.
#
# usage: bench/mail/compare_mail.sh BUILD_DIR [SIZE]
#   BUILD_DIR    a build with vuxconv (cmake --build BUILD_DIR --target vuxconv)
#   SIZE         the mail's size (default 64MiB), generated once into BUILD_DIR/bench-mail/
# environment:
#   RUNS         timed runs per command (default 3)
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: bench/mail/compare_mail.sh BUILD_DIR [SIZE]}" && pwd)
size=${2:-64MiB}
runs=${RUNS:-3}
vuxconv=$build/cli/vuxconv

[ -x "$vuxconv" ] || { echo "no vuxconv in $build/cli: build it first" >&2; exit 1; }
for tool in nkf python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/setup-debian.sh installs it" >&2; exit 1; }
done

mail=$build/bench-mail/mail-$size.eml
if [ ! -f "$mail" ]; then
  echo "generating the $size mail in $mail" >&2
  mkdir -p "$(dirname "$mail")"
  python3 "$here/gen_mail.py" --size "$size" --out "$mail"
fi
bytes=$(stat -c %s "$mail")
cat "$mail" >/dev/null # into the page cache

# best_run NAME COMMAND...: sets BEST (seconds) and RSS (KiB, the largest of the runs)
best_run() {
  local name=$1; shift
  BEST=""; RSS=0
  local log; log=$(mktemp)
  for _ in $(seq "$runs"); do
    /usr/bin/time -v -o "$log" "$@" >/dev/null
    local t rss
    t=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$log")
    rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$log")
    if [ -z "$BEST" ] || awk -v a="$t" -v b="$BEST" 'BEGIN { exit !(a < b) }'; then BEST=$t; fi
    [ "$rss" -gt "$RSS" ] && RSS=$rss
  done
  rm -f "$log"
  echo "$name done" >&2
}

mbs() { awk -v b="$bytes" -v t="$1" 'BEGIN { printf "%.1f", b / 1e6 / (t > 0 ? t : 0.001) }'; }

best_run vuxconv "$vuxconv" --decode=mail "$mail"; vux_t=$BEST; vux_rss=$RSS
best_run python python3 "$here/python_email.py" "$mail"; py_t=$BEST; py_rss=$RSS
best_run nkf nkf -m "$mail"; nkf_t=$BEST; nkf_rss=$RSS

out=$(mktemp)
"$vuxconv" --decode=mail "$mail" >"$out"
check=$(python3 "$here/python_email.py" "$mail" --check "$out") && check_ok=yes || check_ok=no
replacement=$(grep -c $'\xEF\xBF\xBD' "$out" || true)
rm -f "$out"

printf '\nmail: %s (%d bytes), best of %d runs\n\n' "$mail" "$bytes" "$runs"
printf '| command | s | MB/s | vuxconv is | max RSS MiB | RSS / input |\n|---|---|---|---|---|---|\n'
row() { # NAME SECONDS RSS_KIB
  local ratio=""
  [ "$1" != "vuxconv --decode=mail" ] && ratio=$(awk -v a="$2" -v b="$vux_t" 'BEGIN { printf "%.1f×", a / b }')
  printf '| `%s` | %s | %s | %s | %.0f | %.2f |\n' "$1" "$2" "$(mbs "$2")" "$ratio" "$(($3 / 1024))" \
    "$(awk -v r="$3" -v b="$bytes" 'BEGIN { print r * 1024 / b }')"
}
row "vuxconv --decode=mail" "$vux_t" "$vux_rss"
row "python3 python_email.py (email, policy=default, get_content())" "$py_t" "$py_rss"
row "nkf -m" "$nkf_t" "$nkf_rss"
printf '\ncheck: %s; U+FFFD in the output: %s\n\n' "$check" "$replacement"

status=0
target() { # DESCRIPTION CONDITION
  if awk "BEGIN { exit !($2) }"; then echo "PASS  $1"; else echo "FAIL  $1"; status=1; fi
}
target "at least 10 times Python's MB/s ($(awk -v a="$py_t" -v b="$vux_t" 'BEGIN { printf "%.1f", a / b }'))" "$py_t >= 10 * $vux_t"
target "at least 3 times nkf's MB/s ($(awk -v a="$nkf_t" -v b="$vux_t" 'BEGIN { printf "%.1f", a / b }'))" "$nkf_t >= 3 * $vux_t"
target "memory at most 3 times the input ($(awk -v r="$vux_rss" -v b="$bytes" 'BEGIN { printf "%.2f", r * 1024 / b }'))" "$vux_rss * 1024 <= 3 * $bytes"
target "every text/plain line Python reads is in vuxconv's text, no U+FFFD" "\"$check_ok\" == \"yes\" && $replacement == 0"
exit $status
