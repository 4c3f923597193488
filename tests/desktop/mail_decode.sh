#!/usr/bin/env bash
# A whole mail on a real X server: an ISO-2022-JP mail whose Subject is one JIS run split across
# two encoded words, with a Base64 UTF-8 part, goes on the clipboard from another program (xclip,
# LF line ends); Ctrl+V pastes it, "メール全体をデコード" from the ﾃﾞｰﾀ menu decodes it, Ctrl+C
# copies it back: other programs read exactly the mail's text. Then the options dialog, from the
# keyboard, chooses the whole mail for the paste ("貼付け時のデコード"), and a plain paste gives the same text; the
# popup menu's ﾃﾞｰﾀ part runs the command too. Screenshots go into the work folder.
# Usage: mail_decode.sh VUX_BINARY WORK_FOLDER   (runs itself under Xvfb when needed)
set -euo pipefail
source "$(dirname "$0")/desktop_support.bash" "$@"

start_vux

# The mail as a mail program's "show source" gives it, and the text it reads as.
{
  printf 'From: =?ISO-2022-JP?B?GyRCOzNFRBsoQg==?= <yamada@example.jp>\n'
  printf 'To: user@example.jp\n'
  printf 'Subject: =?ISO-2022-JP?B?GyRCRnxLXA==?=\n =?ISO-2022-JP?B?OGwkTjdvTD4bKEI=?=\n'
  printf 'MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary="b1"\n\n'
  printf -- '--b1\nContent-Type: text/plain; charset=ISO-2022-JP\n\n'
  printf '\033$B$3$s$K$A$O!"@$3&!#\033(B\n> \033$B0zMQ$G$9\033(B\n'
  printf -- '--b1\nContent-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: base64\n\n'
  printf 'VVRGLTgg44Gu5pys5paH44Gn44GZ44CCDQo=\n--b1--\n'
} >"$work/mail.txt"
cat >"$work/expected.utf8" <<'EOF'
From: 山田 <yamada@example.jp>
To: user@example.jp
Subject: 日本語の件名

こんにちは、世界。
> 引用です

UTF-8 の本文です。
EOF
sed 's/$/\r/' "$work/expected.utf8" | iconv -f UTF-8 -t CP932 >"$work/expected.sjis"

paste_replacing() {   # pastes the offered text into a document that holds lines
  focus_main
  keys ctrl+v
  wait_windows 2   # "現在のデータが消えますがいいですね？"
  keys Return
  wait_windows 1
  offer_taken
  focus_main
}
copy_and_check() {   # WHAT: copies the shown list and compares both clipboard forms
  focus_main
  keys ctrl+c
  clip >"$work/copied.utf8"
  clip -t "$sjis_target" >"$work/copied.sjis"
  same_file "$1: the text as UTF-8" "$work/copied.utf8" "$work/expected.utf8"
  same_file "$1: the text as Shift_JIS bytes" "$work/copied.sjis" "$work/expected.sjis"
}

# 1. Paste, then the command: the ﾃﾞｰﾀ menu (Alt+D) from its last item ("デコード候補…") upwards.
offer "$work/mail.txt"
focus_main
keys ctrl+v
offer_taken
keys alt+d
keys Up Up
keys Return
import -window root "$work/after-command.png"
copy_and_check "the command"
echo "case 1: pasted, decoded by the command, copied back as the mail's text"

# 2. The options dialog: Shift+Tab from OK reaches the last button of the paste's decoding,
#    "自動"; the left arrow moves to "メール全体" and Space chooses it, Enter confirms.
focus_main
keys alt+t
keys o
wait_windows 2
keys shift+Tab
keys Left
keys space
sleep 0.3
import -window root "$work/options.png"
keys Return
wait_windows 1
ini="$work/config/vux/vux.ini"
tr -d '\r' <"$ini" | grep -qx 'nPasteDecode=1' || { cat "$ini" >&2; fail "the profile lacks nPasteDecode=1"; }
for kv in nData=0 bPaste=1 bReConv=0 DisplayFontFace=FixedSys; do
  tr -d '\r' <"$ini" | grep -qxF "$kv" || { cat "$ini" >&2; fail "the profile lacks $kv"; }
done
echo "case 2: the options dialog wrote nPasteDecode=1 with the other keys"

# 3. A plain paste now decodes the whole mail; the original data is shown ("nData" 0), so the
#    converted data is chosen from the View menu before copying.
offer "$work/mail.txt"
paste_replacing
keys alt+v
keys Return
import -window root "$work/after-paste.png"
copy_and_check "the paste with nPasteDecode=1"
echo "case 3: a plain paste decoded the whole mail"

# 4. Back to today's paste (the profile is read at every paste), whose converted data is not the
#    mail's text; then the popup menu: a right click in the view, its ﾃﾞｰﾀ part (D), the last item.
sed -i 's/^nPasteDecode=1/nPasteDecode=0/' "$ini"
offer "$work/mail.txt"
paste_replacing
keys alt+v
keys Return
keys ctrl+c
clip >"$work/line-by-line.utf8"
cmp -s "$work/line-by-line.utf8" "$work/expected.utf8" && fail "today's paste gave the mail's text"
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove --window "$wid" $((WIDTH / 2)) $((HEIGHT / 2))
sleep 0.3
xdotool click 3
sleep 0.8
keys d
keys Up Up
import -window root "$work/popup.png"
keys Return
copy_and_check "the command from the popup menu"
echo "case 4: the popup menu's command decoded the mail"
echo "screenshots: $work/after-command.png $work/options.png $work/after-paste.png $work/popup.png"
echo "PASS"
