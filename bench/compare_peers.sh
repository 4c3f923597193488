#!/usr/bin/env bash
# vuxconv beside nkf, iconv, uconv and qprint on the same corpora, in one run: MB/s (the best of RUNS timed
# runs, input in the page cache, output to /dev/null), each peer's speed as a ratio to vuxconv, and
# instructions per input byte counted by callgrind (repeatable on a busy machine). vuxconv converts
# on worker threads; one row holds it to a single core (taskset) to show what one core does. Ends
# with the targets, each PASS or FAIL.
#
# usage: bench/compare_peers.sh BUILD_DIR [SIZE]
#   BUILD_DIR    a build with vuxconv (cmake --build BUILD_DIR --target vuxconv)
#   SIZE         corpus size (default 64MiB); the corpora are kept in BUILD_DIR/bench-corpus/SIZE
# environment:
#   GEN_CORPUS   the corpus generator, which the repository does not hold (required unless the
#                corpora are already in BUILD_DIR/bench-corpus): a Python script that, given
#                --size SIZE --outdir DIR, writes mail_qp_jis.txt, jis.txt, euc.txt, url.txt, the
#                Shift_JIS each should become (NAME.expected.sjis) and MANIFEST.txt
#   RUNS         timed runs per command (default 5)
#   INSTR_SIZE   corpus size for the peers' callgrind counts (default 4MiB; nkf under callgrind is slow)
#   BASELINE     another vuxconv (an earlier build) to count beside this one on the mail: its rows
#                and a target that this one costs at most 10% more instructions per byte
set -euo pipefail
export LC_ALL=C

build=$(cd "${1:?usage: bench/compare_peers.sh BUILD_DIR [SIZE]}" && pwd)
size=${2:-64MiB}
runs=${RUNS:-5}
instr_size=${INSTR_SIZE:-4MiB}
gen=${GEN_CORPUS:-}
vuxconv=$build/cli/vuxconv

[ -x "$vuxconv" ] || { echo "no vuxconv in $build/cli: build it first" >&2; exit 1; }
for tool in nkf iconv uconv qprint valgrind python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/setup-debian.sh --test installs it" >&2; exit 1; }
done

corpus() { # SIZE -> folder with the corpora of that size, generated once
  local dir=$build/bench-corpus/$1
  if [ ! -f "$dir/MANIFEST.txt" ]; then
    if [ ! -f "$gen" ]; then
      echo "no $1 corpora in $dir, and GEN_CORPUS does not name the corpus generator that makes them" >&2
      echo "(see the head of $0 for what it writes)" >&2
      exit 1
    fi
    echo "generating the $1 corpora in $dir" >&2
    python3 "$gen" --size "$1" --outdir "$dir" >&2
  fi
  echo "$dir"
}
big=$(corpus "$size")
small=$(corpus "$instr_size")
# The UTF-8 that the Shift_JIS expected output reads as.
[ -f "$big/mail_qp_jis.expected.utf8" ] ||
  iconv -f CP932 -t UTF-8 "$big/mail_qp_jis.expected.sjis" > "$big/mail_qp_jis.expected.utf8"

# The commands, "{}" standing for the input file.
V="$vuxconv"
B=${BASELINE:-}
[ -z "$B" ] || [ -x "$B" ] || { echo "BASELINE=$B is no program" >&2; exit 1; }
declare -A input expected
cases=(qp-sjis qp-utf8 jis euc url)
input[qp-sjis]=mail_qp_jis; expected[qp-sjis]=mail_qp_jis.expected.sjis
input[qp-utf8]=mail_qp_jis; expected[qp-utf8]=mail_qp_jis.expected.utf8
input[jis]=jis;             expected[jis]=jis.expected.sjis
input[euc]=euc;             expected[euc]=euc.expected.sjis
input[url]=url;             expected[url]=url.expected.sjis
declare -A title=(
  [qp-sjis]="Quoted-printable JIS mail to Shift_JIS"
  [qp-utf8]="Quoted-printable JIS mail to UTF-8"
  [jis]="JIS to Shift_JIS"
  [euc]="EUC to Shift_JIS"
  [url]="URL-encoded Shift_JIS"
)
declare -A commands=(
  [qp-sjis]="$V --to=sjis {}|taskset -c 0 $V --to=sjis {}|nkf -mQ -s {}|qprint -d {} \| iconv -f ISO-2022-JP -t CP932|qprint -d {} \| uconv -f ISO-2022-JP -t windows-31j|cat {}"
  [qp-utf8]="$V {}|nkf -mQ -w {}|qprint -d {} \| iconv -f ISO-2022-JP -t UTF-8|qprint -d {} \| uconv -f ISO-2022-JP -t UTF-8"
  [jis]="$V --decode=none --to=sjis {}|nkf -J -s {}|iconv -f ISO-2022-JP -t CP932 {}"
  [euc]="$V --decode=none --no-jis --euc --to=sjis {}|nkf -E -s {}|iconv -f EUC-JP -t CP932 {}"
  [url]="$V --decode=url --no-jis --to=sjis {}|nkf --url-input -s {}"
)

if [ -n "$B" ]; then
  commands[qp-sjis]="${commands[qp-sjis]}|$B --to=sjis {}"
  commands[qp-utf8]="${commands[qp-utf8]}|$B {}"
fi

cmdline() { # COMMAND FILE -> the shell command
  local c=${1//\{\}/$2}
  echo "${c//\\|/|}"
}
label() { # COMMAND -> how the table names it
  local c=${1//\\|/|}
  [ -z "$B" ] || c=${c//$B/baseline}
  c=${c//$V/vuxconv}
  echo "${c// \{\}/}"
}

best_seconds() { # SHELL-COMMAND -> the best wall time of $runs runs, in seconds
  local best= t0 t1 d
  for ((i = 0; i < runs; i++)); do
    t0=$(date +%s%N)
    bash -c "$1" >/dev/null
    t1=$(date +%s%N)
    d=$((t1 - t0))
    if [ -z "$best" ] || [ "$d" -lt "$best" ]; then best=$d; fi
  done
  awk -v ns="$best" 'BEGIN { printf "%.4f", ns / 1e9 }'
}

instructions() { # SHELL-COMMAND... (a pipeline is counted stage by stage) -> instructions
  local total=0 n stage stages tmp
  tmp=$(mktemp -d)
  IFS='|' read -ra stages <<< "$1"
  local prev=
  for stage in "${stages[@]}"; do
    stage=${stage# }; stage=${stage% }
    if [ -n "$prev" ]; then stage="$stage $prev"; fi
    eval "valgrind --tool=callgrind --callgrind-out-file=\"\$tmp/cg.out\" $stage" \
      >"$tmp/out" 2>"$tmp/log" </dev/null || true
    n=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$tmp/log" | tail -1)
    total=$((total + ${n:-0}))
    mv "$tmp/out" "$tmp/in"
    prev=$tmp/in
  done
  rm -rf "$tmp"
  echo "$total"
}

same_text() { # SHELL-COMMAND EXPECTED-FILE -> "same", "same but line ends" or "differs"
  [ -n "$2" ] || { echo "-"; return; }
  if bash -c "$1" | cmp -s - "$2"; then echo same
  elif cmp -s <(bash -c "$1" | tr -d '\r') <(tr -d '\r' < "$2"); then echo "same but line ends"
  else echo differs; fi
}

echo "corpora: $size for speed, $instr_size for the peers' instruction counts; best of $runs runs"
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo
declare -A mbs ipb
for c in "${cases[@]}"; do
  file=$big/${input[$c]}.txt
  bytes=$(stat -c %s "$file")
  cat "$file" >/dev/null # into the page cache
  echo "## ${title[$c]} (${input[$c]}.txt, $bytes bytes)"
  printf '%-52s %9s %10s %12s  %s\n' command MB/s "vuxconv is" instr/byte output
  IFS='|' read -ra cmds <<< "${commands[$c]//\\|/$'\x1f'}"
  vux_mbs=
  for raw in "${cmds[@]}"; do
    raw=${raw//$'\x1f'/\\|}
    cmd=$(cmdline "$raw" "$file")
    secs=$(best_seconds "$cmd")
    rate=$(awk -v b="$bytes" -v s="$secs" 'BEGIN { printf "%.1f", b / s / 1e6 }')
    [ -n "$vux_mbs" ] || vux_mbs=$rate
    ratio=$(awk -v v="$vux_mbs" -v r="$rate" 'BEGIN { printf "%.2f", v / r }')
    case $raw in
      "$V"*) ifile=$file ;;                 # vuxconv: counted on the full corpus
      cat* | taskset*) ifile= ;;          # the I/O ceiling; vuxconv held to one core
      *) ifile=$small/${input[$c]}.txt ;;
    esac
    case $raw in
      "${B:-no baseline}"*) ifile=$file ;; # as vuxconv
    esac
    if [ -n "$ifile" ]; then
      n=$(instructions "$(cmdline "$raw" "$ifile")")
      per=$(awk -v n="$n" -v b="$(stat -c %s "$ifile")" 'BEGIN { printf "%.1f", n / b }')
    else
      per=-
    fi
    case $raw in cat* | taskset*) out=- ;; *) out=$(same_text "$cmd" "${expected[$c]:+$big/${expected[$c]}}") ;; esac
    printf '%-52s %9s %10s %12s  %s\n' "$(label "$raw")" "$rate" "${ratio}x" "$per" "$out"
    key="$c:$(label "$raw")"
    mbs[$key]=$rate
    ipb[$key]=$per
  done
  echo
done

check() { # DESCRIPTION CONDITION-AWK-EXPRESSION
  if awk "BEGIN { exit !($2) }"; then echo "PASS  $1"; else echo "FAIL  $1"; status=1; fi
}
status=0
qs=${ipb[qp-sjis:vuxconv --to=sjis]}
qu=${ipb[qp-utf8:vuxconv]}
fastest=0
fastest_name=
for peer in "nkf -mQ -s" "qprint -d | iconv -f ISO-2022-JP -t CP932" "qprint -d | uconv -f ISO-2022-JP -t windows-31j"; do
  if awk -v a="${mbs[qp-sjis:$peer]}" -v b="$fastest" 'BEGIN { exit !(a > b) }'; then
    fastest=${mbs[qp-sjis:$peer]}
    fastest_name=$peer
  fi
done
echo "## Targets"
check "vuxconv --to=sjis, QP JIS mail: $qs instructions per byte <= 16" "$qs <= 16"
if [ -n "$B" ]; then
  bs=${ipb[qp-sjis:baseline --to=sjis]}
  bu=${ipb[qp-utf8:baseline]}
  check "vuxconv --to=sjis, QP JIS mail: $qs instructions per byte <= 1.10 x $bs (the baseline)" "$qs <= 1.10 * $bs"
  check "vuxconv --to=utf-8, QP JIS mail: $qu instructions per byte <= 1.10 x $bu (the baseline)" "$qu <= 1.10 * $bu"
fi
check "vuxconv --to=sjis, QP JIS mail: ${mbs[qp-sjis:vuxconv --to=sjis]} MB/s >= 8 x $fastest MB/s (the fastest peer, $fastest_name)" \
  "${mbs[qp-sjis:vuxconv --to=sjis]} >= 8 * $fastest"
check "vuxconv --decode=none --jis: ${ipb[jis:vuxconv --decode=none --to=sjis]} instructions per byte <= 12" \
  "${ipb[jis:vuxconv --decode=none --to=sjis]} <= 12"
check "vuxconv --decode=none --no-jis --euc: ${ipb[euc:vuxconv --decode=none --no-jis --euc --to=sjis]} instructions per byte <= 12" \
  "${ipb[euc:vuxconv --decode=none --no-jis --euc --to=sjis]} <= 12"
check "vuxconv --to=utf-8: $qu instructions per byte <= 2 x $qs (--to=sjis)" "$qu <= 2 * $qs"
check "vuxconv --to=utf-8: ${mbs[qp-utf8:vuxconv]} MB/s >= ${mbs[qp-sjis:vuxconv --to=sjis]} / 2 MB/s (--to=sjis)" \
  "${mbs[qp-utf8:vuxconv]} * 2 >= ${mbs[qp-sjis:vuxconv --to=sjis]}"
exit $status
