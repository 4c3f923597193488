# Runs a command on an X server of its own, 1280 × 1024, with the openbox window manager framing
# and placing the windows as on a user's desktop (sourced by nothing; ctest and the checks run it):
#   bash under_openbox.bash COMMAND [ARGUMENTS...]
# The command's exit status is this script's. The checks' helpers (desktop_support.bash) see that
# an X server runs them already.
set -euo pipefail
if [ -z "${VUX_UNDER_XVFB:-}" ]; then
  export VUX_UNDER_XVFB=1
  exec bash "$(dirname "$0")/with_xvfb.bash" --screen 1280x1024x24 bash "$0" "$@"
fi
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT
# openbox is ready once it names itself on the root window.
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { echo "FAIL: openbox did not start" >&2; exit 1; }
"$@"
