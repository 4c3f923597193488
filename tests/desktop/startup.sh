#!/usr/bin/env bash
# Start-up on a real X server: vux starts with a fresh profile, its window carries the program's
# title with the first document's name, the File menu opens from the keyboard, a screenshot is
# taken, and Exit from that menu ends the program with status 0.
# Usage: startup.sh VUX_BINARY WORK_FOLDER   (runs itself under Xvfb when needed)
set -euo pipefail
source "$(dirname "$0")/desktop_support.bash" "$@"

# The program is bound to the string library at load time.
grep -q 'libtolva\.so' <(ldd "$vux") || fail "vux is not linked with libtolva.so"

start_vux

# The title is set once the first document window is active; give it a moment.
expected='Windows アプリケーション VUX - Vux1'
title=
for _ in $(seq 1 50); do
  title=$(xdotool getwindowname "$wid")
  [ "$title" = "$expected" ] && break
  sleep 0.1
done
[ "$title" = "$expected" ] || fail "title is '$title', expected '$expected'"
echo "title: $title"

# The window as it starts (tool bar, status bar, the welcome line), then with the File menu
# opened by its mnemonic.
xdotool windowfocus --sync "$wid"
sleep 0.5
import -window root "$work/startup.png"
xdotool key --window "$wid" alt+f
sleep 1
import -window root "$work/startup-menu.png"
for shot in startup.png startup-menu.png; do
  [ -s "$work/$shot" ] || fail "no screenshot $shot"
  echo "screenshot: $work/$shot"
done

# Exit (mnemonic X) from the open File menu; an unmodified document asks nothing.
xdotool key x
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  import -window root "$work/exit-stuck.png" || true
  fail "vux did not end after Exit from the File menu"
fi
trap - EXIT
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { cat "$work/vux.log" >&2; fail "vux ended with status $status"; }
echo "PASS"
