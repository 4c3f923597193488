#!/usr/bin/env bash
# Nothing lost on a real X server: a whole Quoted-printable mail goes on the clipboard from another
# program (xclip, LF line ends) and Ctrl+V pastes it line by line, as the paste always did. Every "="
# that starts no escape stays: the encoded From, "charset=ISO-2022-JP", a bad escape, and JIS that
# lost its ESC bytes with "=" inside a kanji; every line keeps its line end, so the copy has as many
# lines as the view. An encoded word that ends a line is a soft line break to this paste, as ever:
# that line joins the next, losing nothing ("メール全体をデコード" reads such a mail as a mail). The converted data is copied back from the View menu and compared exactly, in
# both clipboard forms. A screenshot goes into the work folder.
# Usage: bad_input_paste.sh VUX_BINARY WORK_FOLDER   (runs itself under Xvfb when needed)
set -euo pipefail
source "$(dirname "$0")/desktop_support.bash" "$@"

start_vux

{
  printf 'From: =?ISO-2022-JP?B?GyRCOzNFRBsoQg==?= <yamada@example.jp>\n'
  printf 'Subject: =?ISO-2022-JP?B?GyRCRnxLXBsoQg==?=\n'
  printf 'Content-Type: text/plain; charset=ISO-2022-JP\n'
  printf 'Content-Transfer-Encoding: quoted-printable\n\n'
  printf '=1B$B$3$s$K$A$O=1B(B x=3Dy=ZZz\n'
  printf '$B$=$l$O(B 50%%=\n'
  printf 'off =\n'
  printf 'last=4\n'
} >"$work/mail.txt"
{
  printf 'From: =?ISO-2022-JP?B?GyRCOzNFRBsoQg==?= <yamada@example.jp>\n'
  printf 'Subject: =?ISO-2022-JP?B?GyRCRnxLXBsoQg==?Content-Type: text/plain; charset=ISO-2022-JP\n'
  printf 'Content-Transfer-Encoding: quoted-printable\n\n'
  printf 'こんにちは x=y=ZZz\n'
  printf '$B$=$l$O(B 50%%off last=4\n'
} >"$work/expected.utf8"
sed 's/$/\r/' "$work/expected.utf8" | iconv -f UTF-8 -t CP932 >"$work/expected.sjis"

offer "$work/mail.txt"
focus_main
keys ctrl+v
offer_taken
# View menu (Alt+V), its first enabled item: "変換済みデータ" while the original data is shown.
keys alt+v
keys Return
import -window root "$work/after-paste.png"
keys ctrl+c
clip >"$work/copied.utf8"
clip -t "$sjis_target" >"$work/copied.sjis"
same_file "the converted text as UTF-8" "$work/copied.utf8" "$work/expected.utf8"
same_file "the converted text as Shift_JIS bytes" "$work/copied.sjis" "$work/expected.sjis"
echo "screenshot: $work/after-paste.png"
echo "PASS"
