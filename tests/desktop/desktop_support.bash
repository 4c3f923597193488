# Shared by the real-desktop checks (sourced, not run: only *.sh files here are checks). A check
# sources it as the first thing after `set -euo pipefail`, with its two arguments:
#   source "$(dirname "$0")/desktop_support.bash" "$@"
# It reruns the check under with_xvfb.bash when no X server of its own runs it yet, empties the work
# folder, gives vux a fresh profile there, and defines the helpers below. start_vux starts the
# program and waits for its document window.

vux=${1:?usage: $(basename "$0") VUX_BINARY WORK_FOLDER}
work=${2:?usage: $(basename "$0") VUX_BINARY WORK_FOLDER}

if [ -z "${VUX_UNDER_XVFB:-}" ]; then
  export VUX_UNDER_XVFB=1
  exec bash "$(dirname "${BASH_SOURCE[0]}")/with_xvfb.bash" bash "$0" "$@"
fi

rm -rf "$work"
mkdir -p "$work"
export XDG_CONFIG_HOME="$work/config"
export QT_QPA_PLATFORM=xcb
export LANG=C.UTF-8
sjis_target='text/plain;charset=Shift_JIS'
pid=
wid=
xclip_pid=

fail() {
  echo "FAIL: $*" >&2
  import -window root "$work/failure.png" 2>/dev/null || true
  exit 1
}

cleanup() {
  [ -n "$xclip_pid" ] && { kill -CONT "$xclip_pid" 2>/dev/null; kill "$xclip_pid" 2>/dev/null; } || true
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
}
trap cleanup EXIT

# Starts vux and waits until its main window shows the first document's window active.
start_vux() {
  "$vux" >"$work/vux.log" 2>&1 &
  pid=$!
  for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || { cat "$work/vux.log" >&2; fail "vux did not start"; }
    wid=$(xdotool search --onlyvisible --pid "$pid" --name 'VUX' 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no vux window appeared"
  # The document window is active once the title names it; the view's commands need it.
  for _ in $(seq 1 100); do
    case "$(xdotool getwindowname "$wid")" in *Vux1) break ;; esac
    sleep 0.1
  done
  sleep 1
}

# The visible windows of vux (the main window, and a dialog or message box while one is open).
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

# Offers a file on the clipboard with xclip (extra arguments: a target); xclip serves it until
# someone else takes the clipboard.
offer() {   # FILE [xclip options]
  local file=$1
  shift
  xclip -quiet -selection clipboard "$@" -i "$file" >/dev/null 2>&1 &
  xclip_pid=$!
  sleep 0.5
}
# Waits for the xclip of offer() to end (vux took the clipboard) and forgets it.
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
