#!/usr/bin/env bash
# The main path on a real X server: a Quoted-printable mail with ISO-2022-JP inside goes on the
# clipboard from another program (xclip), Ctrl+V pastes it into vux, the converted data is chosen
# from the View menu, Ctrl+C copies it back: other programs then read it as UTF-8, and the
# Shift_JIS target gives the exact bytes. A second paste comes through the Shift_JIS target and
# copies back byte for byte. A clipboard owner that does not answer makes the paste fail without
# losing the document. The options dialog, opened and confirmed from the keyboard, writes its
# nine keys. Screenshots of the document and of the dialog go into the work folder.
# Usage: paste_acceptance.sh VUX_BINARY WORK_FOLDER   (runs itself under Xvfb when needed)
set -euo pipefail
source "$(dirname "$0")/desktop_support.bash" "$@"

start_vux

# 1. A mail from another program: Unicode text with LF line ends, its soft line break included.
printf 'Subject: hello\n\n=1B$B$3$s$K$A$O=1B(B, Vux=\n!\n> =1B$B0zMQ=1B(B a=3Db\n' >"$work/mail.txt"
printf 'Subject: hello\n\nこんにちは, Vux!\n> 引用 a=b\n' >"$work/expected.utf8"
sed 's/$/\r/' "$work/expected.utf8" | iconv -f UTF-8 -t CP932 >"$work/expected.sjis"
offer "$work/mail.txt"
focus_main
keys ctrl+v
# View menu (Alt+V), its first enabled item: "変換済みデータ" while the original data is shown.
keys alt+v
keys Return
import -window root "$work/after-paste.png"
keys ctrl+c
offer_taken
clip >"$work/copied.utf8"
clip -t "$sjis_target" >"$work/copied.sjis"
same_file "the converted text as UTF-8" "$work/copied.utf8" "$work/expected.utf8"
same_file "the converted text as Shift_JIS bytes" "$work/copied.sjis" "$work/expected.sjis"
echo "case 1: pasted Unicode text came back readable and as exact Shift_JIS bytes"

# 2. Bytes through the Shift_JIS target: a CR alone and a kanji in Shift_JIS stay as they are.
printf 'a=3Db\r\nc\rd\r\n\x82\xa0=\r\nx\r\n' >"$work/offered.sjis"
printf 'a=b\r\nc\rd\r\n\x82\xa0x\r\n' >"$work/expected2.sjis"
offer "$work/offered.sjis" -t "$sjis_target"
focus_main
keys ctrl+v
wait_windows 2   # "現在のデータが消えますがいいですね？"
keys Return
wait_windows 1
focus_main
keys ctrl+c      # the original data is shown after a paste
offer_taken
clip -t "$sjis_target" >"$work/copied2-original.sjis"
same_file "the original lines copied back byte for byte" "$work/copied2-original.sjis" "$work/offered.sjis"
focus_main
keys alt+v
keys Return
keys ctrl+c
clip -t "$sjis_target" >"$work/copied2.sjis"
same_file "the converted lines of the Shift_JIS paste" "$work/copied2.sjis" "$work/expected2.sjis"
echo "case 2: the Shift_JIS target round-trips byte for byte"

# 3. An owner that does not answer: the paste says so after the toolkit's wait, and the document
#    keeps its lines.
printf 'never read\n' >"$work/never.txt"
offer "$work/never.txt"
kill -STOP "$xclip_pid"
focus_main
keys ctrl+v
wait_windows 2   # the question
keys Return
wait_windows 1
wait_windows 2   # "クリップボードが開けません(;_;)", after the toolkit's wait
sleep 1
import -window root "$work/cannot-open.png"
keys Return
wait_windows 1
kill -CONT "$xclip_pid"
focus_main
keys ctrl+c
offer_taken
clip -t "$sjis_target" >"$work/copied3.sjis"
same_file "the document after the failed paste" "$work/copied3.sjis" "$work/expected2.sjis"
echo "case 3: an owner that does not answer loses nothing"

# 4. The options dialog from the keyboard (Tools, Options), confirmed with Enter.
focus_main
keys alt+t
keys o
wait_windows 2
sleep 0.5
import -window root "$work/options.png"
keys Return
wait_windows 1
ini="$work/config/vux/vux.ini"
[ -f "$ini" ] || fail "no profile was written"
for kv in nData=0 TextCol=0 TextQuo=16711680 BkgCol=16777215 bPaste=1 bReConv=0 nPasteDecode=0 \
          'DisplayFont=-13 0 0 0 400 0 0 0 128 1 2 1 1 0 0 0' DisplayFontFace=FixedSys; do
  tr -d '\r' <"$ini" | grep -qxF "$kv" || { cat "$ini" >&2; fail "the profile lacks $kv"; }
done
echo "case 4: the options dialog wrote its nine keys"
echo "screenshots: $work/after-paste.png $work/cannot-open.png $work/options.png"
echo "PASS"
