# Runs a command on an X server of its own and gives back the command's exit status:
#   bash with_xvfb.bash [--screen WxHxD] COMMAND [ARGUMENTS...]
# Xvfb picks a free display number itself and names it once it accepts connections, so checks
# started side by side (in this tree or another) never race for one number.
set -euo pipefail
screen=1024x768x24
if [ "${1:-}" = "--screen" ]; then
  screen=$2
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: with_xvfb.bash [--screen WxHxD] COMMAND [ARGUMENTS...]" >&2; exit 2; }

state=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$state/display" >"$state/xvfb.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$state"' EXIT

# The number arrives with its line end once the server is ready.
for _ in $(seq 1 300); do
  [ "$(tail -c 1 "$state/display" 2>/dev/null)" = "" ] && [ -s "$state/display" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$state/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$state/display" ] || { cat "$state/xvfb.log" >&2; echo "Xvfb named no display" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$state/display")"
status=0
"$@" || status=$?
exit "$status"
