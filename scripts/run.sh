#!/usr/bin/env bash
# Builds Vux and starts it. Without a display it says so and shows the command-line alternative.
# Installs only what building and running need; scripts/test.sh brings the test tool chain.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-debian.sh
build=${VUX_BUILD_DIR:-build}   # another build folder: VUX_BUILD_DIR=... scripts/run.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVUX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target vux vuxconv
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: Vux is a desktop program and needs one (X11 or Wayland)."
  echo "The same decoding works on files and pipes with vuxconv, for example:"
  echo "  $build/cli/vuxconv samples/mail-qp-jis.txt"
  echo
  echo "Here is that sample decoded:"
  "$build/cli/vuxconv" samples/mail-qp-jis.txt
  exit 0
fi
exec "$build/app/vux" "$@"
