#!/usr/bin/env bash
# The Debian package as a user installs it: cpack makes it from the build, its Depends names the
# Qt 6 widgets, the Japanese font and Qt's translations, `dpkg -i` installs it on this machine,
# the installed vux starts under Xvfb and shows its main window, and the package is purged again
# (unless a vux package was installed before, which the new one then replaces).
# Changes the machine: run by the CI script as root, not by ctest.
# Usage: deb_test.sh BUILD_DIR WORK_FOLDER
set -euo pipefail

build=$(cd "${1:?usage: deb_test.sh BUILD_DIR WORK_FOLDER}" && pwd)
work=${2:?usage: deb_test.sh BUILD_DIR WORK_FOLDER}

fail() { echo "FAIL: $*" >&2; exit 1; }
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log") || { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb=$(find "$work" -maxdepth 1 -name 'vux_*.deb' | head -n 1)
[ -n "$deb" ] || fail "cpack made no vux_*.deb"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libqt6widgets6 fonts-ipafont-gothic qt6-translations-l10n qt6-qpa-plugins; do
  grep -q "\b$package\b" <<<"$depends" || fail "Depends does not name $package"
done

was_installed=
dpkg-query -W -f='${Status}' vux 2>/dev/null | grep -q "install ok installed" && was_installed=1
cleanup() { [ -n "$was_installed" ] || $sudo dpkg --purge vux >/dev/null 2>&1 || true; }
trap cleanup EXIT
$sudo dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -i failed"; }
for f in /usr/bin/vux /usr/bin/vuxconv /usr/include/tolva.h /usr/share/applications/vux.desktop; do
  dpkg -L vux | grep -qx "$f" || fail "the package does not hold $f"
done
echo "installed $(basename "$deb")"

# The installed vux, by its command name, on an X server of its own.
cat >"$work/start.sh" <<'START'
set -euo pipefail
export XDG_CONFIG_HOME="$1/config" QT_QPA_PLATFORM=xcb LANG=C.UTF-8
[ "$(command -v vux)" = /usr/bin/vux ] || { echo "vux is not /usr/bin/vux" >&2; exit 1; }
vux >"$1/vux.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
for _ in $(seq 1 300); do
  kill -0 "$pid" 2>/dev/null || { cat "$1/vux.log" >&2; echo "vux ended" >&2; exit 1; }
  if xdotool search --onlyvisible --pid "$pid" --name 'VUX' >/dev/null 2>&1; then
    import -window root "$1/deb-vux.png"
    echo "the installed vux shows its main window"
    exit 0
  fi
  sleep 0.1
done
echo "no vux window appeared" >&2
exit 1
START
env -u VUX_UNDER_XVFB PATH=/usr/bin:/bin bash "$(dirname "$0")/../desktop/with_xvfb.bash" bash "$work/start.sh" "$work" ||
  fail "the installed vux did not start"
echo "PASS"
