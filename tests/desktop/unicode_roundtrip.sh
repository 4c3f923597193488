#!/usr/bin/env bash
# Text beyond code page 932 on a real X server: UTF-8 text with an emoji, a kanji outside JIS X
# 0208, hangul and the euro sign goes on the clipboard from another program (xclip); vux pastes it,
# and copies it back unchanged from the original and from the converted data, offering no
# Shift_JIS target for it. Text that code page 932 holds still round-trips through both targets:
# as Unicode text and, pasted through the Shift_JIS target, byte for byte. A screenshot of the
# pasted text goes into the work folder.
# Usage: unicode_roundtrip.sh VUX_BINARY WORK_FOLDER   (runs itself under xvfb-run when needed)
set -euo pipefail

vux=${1:?usage: unicode_roundtrip.sh VUX_BINARY WORK_FOLDER}
work=${2:?usage: unicode_roundtrip.sh VUX_BINARY WORK_FOLDER}

if [ -z "${VUX_UNDER_XVFB:-}" ]; then
  export VUX_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

fail() {
  echo "FAIL: $*" >&2
  import -window root "$work/failure.png" 2>/dev/null || true
  exit 1
}

rm -rf "$work"
mkdir -p "$work"
export XDG_CONFIG_HOME="$work/config"
export QT_QPA_PLATFORM=xcb
export LANG=C.UTF-8
sjis_target='text/plain;charset=Shift_JIS'

"$vux" >"$work/vux.log" 2>&1 &
pid=$!
xclip_pid=
cleanup() {
  [ -n "$xclip_pid" ] && kill "$xclip_pid" 2>/dev/null || true
  kill "$pid" 2>/dev/null || true
}
trap cleanup EXIT

windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
wait_windows() {   # COUNT: waits up to 15 s until vux shows that many windows
  for _ in $(seq 1 150); do
    [ "$(windows)" -eq "$1" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "vux ended"
    sleep 0.1
  done
  fail "vux shows $(windows) windows, expected $1"
}
keys() { xdotool key --delay 120 "$@"; sleep 0.5; }
focus_main() { xdotool windowfocus --sync "$wid"; sleep 0.3; }
offer() {   # FILE [xclip options]: xclip serves the file until someone else takes the clipboard
  local file=$1
  shift
  xclip -quiet -selection clipboard "$@" -i "$file" >/dev/null 2>&1 &
  xclip_pid=$!
  sleep 0.5
}
offer_taken() {
  for _ in $(seq 1 50); do kill -0 "$xclip_pid" 2>/dev/null || break; sleep 0.1; done
  kill "$xclip_pid" 2>/dev/null || true
  wait "$xclip_pid" 2>/dev/null || true
  xclip_pid=
}
clip() { xclip -selection clipboard -o "$@"; }
same_file() {   # WHAT GOT EXPECTED
  cmp -s "$2" "$3" || { od -c "$2" | head -20 >&2; echo "expected:" >&2; od -c "$3" | head -20 >&2; fail "$1"; }
}
no_sjis_target() {   # WHAT
  clip -t TARGETS >"$work/targets.txt"
  grep -q 'UTF8_STRING\|text/plain' "$work/targets.txt" || { cat "$work/targets.txt" >&2; fail "$1: no Unicode text offered"; }
  if grep -qiF "$sjis_target" "$work/targets.txt"; then cat "$work/targets.txt" >&2; fail "$1: the Shift_JIS target is offered"; fi
}
paste_replacing() {   # pastes into a document that holds lines: answers the question
  focus_main
  keys ctrl+v
  wait_windows 2
  keys Return
  wait_windows 1
  focus_main
}

wid=
for _ in $(seq 1 300); do
  kill -0 "$pid" 2>/dev/null || { cat "$work/vux.log" >&2; fail "vux did not start"; }
  wid=$(xdotool search --onlyvisible --pid "$pid" --name 'VUX' 2>/dev/null | head -n 1 || true)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || fail "no vux window appeared"
for _ in $(seq 1 100); do
  case "$(xdotool getwindowname "$wid")" in *Vux1) break ;; esac
  sleep 0.1
done
sleep 1

# 1. Characters that code page 932 has no code for: pasted, then copied from either list.
printf 'Emoji 😀 and 𠮷野家\n한국어 costs 5 €\nlast line\n' >"$work/beyond.txt"
offer "$work/beyond.txt"
focus_main
keys ctrl+v
sleep 0.5
import -window root "$work/beyond-pasted.png"
keys ctrl+c      # the original data is shown after a paste
offer_taken
clip >"$work/copied-original.txt"
same_file "the original data copied back" "$work/copied-original.txt" "$work/beyond.txt"
no_sjis_target "the original data"
focus_main
keys alt+v
keys Return      # "変換済みデータ"
keys ctrl+c
clip >"$work/copied-converted.txt"
same_file "the converted data copied back" "$work/copied-converted.txt" "$work/beyond.txt"
no_sjis_target "the converted data"
echo "case 1: text beyond code page 932 came back unchanged from both lists, with no Shift_JIS target"

# 2. Text that code page 932 holds, from another program's Unicode text: both targets.
printf '日本語のテキスト ｶﾀｶﾅ ①\n\\ and ~\n' >"$work/fits.txt"
sed 's/$/\r/' "$work/fits.txt" | iconv -f UTF-8 -t CP932 >"$work/fits.sjis"
offer "$work/fits.txt"
paste_replacing
keys ctrl+c
offer_taken
clip >"$work/copied-fits.txt"
clip -t "$sjis_target" >"$work/copied-fits.sjis"
same_file "code page 932 text as Unicode" "$work/copied-fits.txt" "$work/fits.txt"
same_file "code page 932 text as Shift_JIS bytes" "$work/copied-fits.sjis" "$work/fits.sjis"

# 3. The same bytes offered through the Shift_JIS target come back byte for byte.
offer "$work/fits.sjis" -t "$sjis_target"
paste_replacing
keys ctrl+c
offer_taken
clip -t "$sjis_target" >"$work/copied-again.sjis"
clip >"$work/copied-again.txt"
same_file "Shift_JIS bytes through the Shift_JIS target" "$work/copied-again.sjis" "$work/fits.sjis"
same_file "Shift_JIS bytes read as Unicode" "$work/copied-again.txt" "$work/fits.txt"
echo "case 2: code page 932 text round-tripped exactly through both targets"
echo "screenshot: $work/beyond-pasted.png"
echo "PASS"
