#!/usr/bin/env bash
# The decoding explorer on a real X server, from the keyboard: mojibake pasted as UTF-8 text from
# another program, "デコード候補…" from the ﾃﾞｰﾀ menu, Enter, Ctrl+C gives the readable text; clean
# Japanese keeps its text as the first candidate; two bytes that read as two things show as
# undecided and Escape leaves them. Then the options dialog chooses the automatic paste, and a
# Base64 snippet and JIS that lost its ESC bytes each paste readable. Screenshots of the dialog go
# into the work folder.
# Usage: explorer.sh VUX_BINARY WORK_FOLDER   (runs itself under Xvfb when needed)
set -euo pipefail
source "$(dirname "$0")/desktop_support.bash" "$@"

start_vux

paste_text() {   # FILE: pastes it, answering the question when the document holds lines
  offer "$1"
  focus_main
  keys ctrl+v
  if [ "$(windows)" -eq 2 ]; then   # "現在のデータが消えますがいいですね？"
    keys Return
    wait_windows 1
  fi
  offer_taken
  focus_main
}
explore() {   # SHOT: opens the dialog as the last item of the ﾃﾞｰﾀ menu and takes a screenshot
  focus_main
  keys alt+d
  keys Up
  keys Return
  wait_windows 2
  sleep 0.5
  import -window root "$work/$1.png"
}
copy_is() {   # WHAT EXPECTED: copies the shown list; its Unicode text must be EXPECTED exactly
  focus_main
  keys ctrl+c
  clip >"$work/copied.utf8"
  printf '%s' "$2" >"$work/expected.utf8"
  same_file "$1" "$work/copied.utf8" "$work/expected.utf8"
}

# 1. Mojibake: こんにちは written in UTF-8, read as code page 932.
printf '縺薙ｓ縺ｫ縺｡縺ｯ\n' >"$work/mojibake.txt"
paste_text "$work/mojibake.txt"
explore dialog-mojibake
keys Return
wait_windows 1
copy_is "the first candidate of the mojibake" $'こんにちは\n'
echo "case 1: mojibake pasted, its first candidate applied from the keyboard, copied back readable"

# 2. Clean Japanese: the first candidate is the text as it is.
printf 'こんにちは、世界。\n> 引用です\n' >"$work/clean.txt"
paste_text "$work/clean.txt"
explore dialog-clean
keys Return
wait_windows 1
copy_is "the first candidate of clean text" $'こんにちは、世界。\n> 引用です\n'
echo "case 2: clean text is its own first candidate"

# 3. Undecided: ﾃｩ is the code page 932 reading of é in UTF-8. Escape changes nothing.
printf 'ﾃｩ' >"$work/undecided.txt"
paste_text "$work/undecided.txt"
explore dialog-undecided
keys Escape
wait_windows 1
echo "case 3: the undecided dialog shown and left with Escape"

# 4. The options dialog: Shift+Tab from OK reaches the last button of the paste's decoding,
#    "自動"; Space chooses it, Enter confirms. The original data is shown after a paste ("nData" 0),
#    so the converted data is chosen from the View menu before copying.
focus_main
keys alt+t
keys o
wait_windows 2
keys shift+Tab
keys space
sleep 0.3
import -window root "$work/options.png"
keys Return
wait_windows 1
ini="$work/config/vux/vux.ini"
tr -d '\r' <"$ini" | grep -qx 'nPasteDecode=2' || { cat "$ini" >&2; fail "the profile lacks nPasteDecode=2"; }
printf '44GT44KT44Gr44Gh44Gv44CB5LiW55WM\n' >"$work/base64.txt"
paste_text "$work/base64.txt"
keys alt+v
keys Return
copy_is "the automatic paste of Base64" 'こんにちは、世界'
printf '$B$3$s$K$A$O!"@$3&(B\n' >"$work/lost-esc.txt"
paste_text "$work/lost-esc.txt"
keys alt+v
keys Return
import -window root "$work/auto-paste.png"
copy_is "the automatic paste of JIS without its ESC bytes" $'こんにちは、世界\n'
echo "case 4: the automatic paste made Base64 and JIS without ESC bytes readable"
echo "screenshots: $work/dialog-mojibake.png $work/dialog-clean.png $work/dialog-undecided.png $work/options.png $work/auto-paste.png"
echo "PASS"
