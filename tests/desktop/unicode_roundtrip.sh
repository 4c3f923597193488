#!/usr/bin/env bash
# Text beyond code page 932 on a real X server: UTF-8 text with an emoji, a kanji outside JIS X
# 0208, hangul and the euro sign goes on the clipboard from another program (xclip); vux pastes it,
# and copies it back unchanged from the original and from the converted data, offering no
# Shift_JIS target for it. Text that code page 932 holds still round-trips through both targets:
# as Unicode text and, pasted through the Shift_JIS target, byte for byte. A screenshot of the
# pasted text goes into the work folder.
# Usage: unicode_roundtrip.sh VUX_BINARY WORK_FOLDER   (runs itself under Xvfb when needed)
set -euo pipefail
source "$(dirname "$0")/desktop_support.bash" "$@"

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

start_vux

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
