#!/usr/bin/env bash
# The main window's place across runs, under openbox on a 1280 × 1024 screen: a fresh profile
# starts inside the screen; a place the user gave it is written on exit and comes back on the
# next start; maximised comes back maximised and restores to that place; a hidden tool bar stays
# hidden; at scale factor 2 the same saved place, now twice the screen's size, is brought inside
# the screen. Each run ends with Exit from the File menu and status 0.
# Usage: placement.sh VUX_BINARY WORK_FOLDER   (runs itself under openbox when needed)
set -euo pipefail
[ -n "${VUX_UNDER_XVFB:-}" ] || exec bash "$(dirname "$0")/under_openbox.bash" bash "$0" "$@"
source "$(dirname "$0")/desktop_support.bash" "$@"

profile=$XDG_CONFIG_HOME/vux/vux.ini

# "X Y WIDTH HEIGHT" of the main window's client area on the screen.
geometry() {
  xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
                             /^ *Width/ {w = $NF} /^ *Height/ {h = $NF} END {print x, y, w, h}'
}
# The frame openbox puts around it: "LEFT RIGHT TOP BOTTOM".
frame_extents() { xprop -id "$wid" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g'; }
maximized() { xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT; }

frame_inside_screen() {   # WHEN
  local x y w h l r t b
  read -r x y w h < <(geometry)
  read -r l r t b < <(frame_extents)
  [ "$((x - l))" -ge 0 ] && [ "$((y - t))" -ge 0 ] && [ "$((x + w + r))" -le 1280 ] &&
    [ "$((y + h + b))" -le 1024 ] || fail "$1: window $x,$y ${w}x$h with frame $l $r $t $b is not inside 1280x1024"
  echo "$1: window $x,$y ${w}x$h inside the screen"
}

wait_for() {   # WHAT COMMAND...: waits up to 5 s for the command to succeed
  local what=$1
  shift
  for _ in $(seq 1 50); do "$@" && return 0; sleep 0.1; done
  fail "$what"
}

# A double click on the title bar maximises or restores (openbox's default binding).
toggle_maximized() {
  local x y w h l r t b
  read -r x y w h < <(geometry)
  read -r l r t b < <(frame_extents)
  xdotool mousemove "$((x + w / 2))" "$((y - t / 2))" click --repeat 2 --delay 80 1
  sleep 1
}

exit_vux() {
  focus_main
  xdotool key alt+f
  sleep 0.5
  xdotool key x
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "vux did not end after Exit"
  local status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || { cat "$work/vux.log" >&2; fail "vux ended with status $status"; }
}

echo "== a fresh profile"
start_vux
frame_inside_screen "fresh profile"
xdotool windowsize --sync "$wid" 900 650
xdotool windowmove --sync "$wid" 150 100
sleep 1
placed=$(geometry)
read -r _ _ w h <<<"$placed"
[ "$w $h" = "900 650" ] || fail "the window manager did not take the size: $placed"
exit_vux
grep -q '^\[Vux\]' "$profile" || fail "no section Vux in the profile"
grep -q '^Window=.* 900 650' "$profile" || { cat "$profile" >&2; fail "the size was not written"; }

echo "== the next start"
start_vux
[ "$(geometry)" = "$placed" ] || fail "started at $(geometry), left at $placed"
# The tool bar hidden from the View menu (Alt+V, T).
focus_main
xdotool key alt+v
sleep 0.5
xdotool key t
sleep 0.5
toggle_maximized
wait_for "the window did not maximise" maximized
exit_vux
grep -q '^Maximized=1' "$profile" || { cat "$profile" >&2; fail "the maximised state was not written"; }
grep -q '^ToolBar=0' "$profile" || { cat "$profile" >&2; fail "the hidden tool bar was not written"; }

echo "== maximised"
start_vux
wait_for "the window did not start maximised" maximized
import -window root "$work/maximized.png"
toggle_maximized
maximized && fail "the window did not restore"
[ "$(geometry)" = "$placed" ] || fail "restored to $(geometry), placed at $placed"
exit_vux
grep -q '^Maximized=0' "$profile" || fail "the restored state was not written"
# Written again from the window as it was: the tool bar started hidden.
grep -q '^ToolBar=0' "$profile" || fail "the tool bar did not start hidden"

echo "== scale factor 2"
QT_SCALE_FACTOR=2 start_vux
frame_inside_screen "scale 2"
import -window root "$work/scale2.png"
exit_vux
echo "PASS"
