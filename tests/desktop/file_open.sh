#!/usr/bin/env bash
# Files on a real X server. A Quoted-printable mail file with ISO-2022-JP inside and LF line ends
# is opened from the File menu, the file dialog driven from the keyboard: the converted text copied
# back is the decoded file. Ctrl+S asks before it overwrites the opened file; No (then Escape in
# Save As) leaves the file as it was. The recent-file list opens it again. Screenshots of the
# dialog and the question go into the work folder.
# Usage: file_open.sh VUX_BINARY WORK_FOLDER   (runs itself under Xvfb when needed)
set -euo pipefail
source "$(dirname "$0")/desktop_support.bash" "$@"

printf 'Subject: hello\n\n=1B$B$3$s$K$A$O=1B(B, Vux=\n!\n> =1B$B0zMQ=1B(B a=3Db\n' >"$work/mail.eml"
printf 'Subject: hello\n\nこんにちは, Vux!\n> 引用 a=b\n' >"$work/expected.utf8"
cp "$work/mail.eml" "$work/mail.orig"

# Shows the converted data (View menu, its first enabled item) and copies it.
copy_converted() {
  focus_main
  keys alt+v
  keys Return
  keys ctrl+c
  clip >"$1"
}

start_vux

# 1. File > Open (Ctrl+O), the path typed into the dialog's name field.
focus_main
keys ctrl+o
wait_windows 2
sleep 1
import -window root "$work/open-dialog.png"
xdotool type --delay 30 "$work/mail.eml"
keys Return
wait_windows 1
case "$(xdotool getwindowname "$wid")" in *mail.eml*) ;; *) fail "the window is not titled after the file" ;; esac
copy_converted "$work/opened.utf8"
same_file "the opened file's converted text" "$work/opened.utf8" "$work/expected.utf8"
echo "case 1: Open read and decoded the file"

# 2. Ctrl+S asks first; No goes to Save As, which Escape cancels: the file stays as it was.
focus_main
keys ctrl+s
wait_windows 2
sleep 1
import -window root "$work/overwrite-question.png"
keys Escape      # No
sleep 1
wait_windows 2   # Save As
import -window root "$work/save-as-dialog.png"
keys Escape
wait_windows 1
same_file "the opened file after Ctrl+S answered No" "$work/mail.eml" "$work/mail.orig"
echo "case 2: the opened file was not overwritten"

# 3. The recent-file list: File menu, its first entry.
focus_main
keys alt+f
keys 1
wait_windows 1
copy_converted "$work/recent.utf8"
same_file "the file from the recent-file list" "$work/recent.utf8" "$work/expected.utf8"
echo "case 3: the recent-file list opened the file"
