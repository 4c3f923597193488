#!/usr/bin/env bash
# Installs the Debian packages Vux needs. A fresh machine has none of Qt, the Japanese font, Xvfb
# or the clipboard tools.
#   scripts/setup-debian.sh          what building and running need (scripts/run.sh)
#   scripts/setup-debian.sh --test   that, and the test tool chain (scripts/test.sh, CI)
set -euo pipefail
packages=(
  cmake g++ pkg-config
  qt6-base-dev libxcb1-dev libx11-dev      # the desktop program; libx11 for the keyboard lock indicators
  fonts-ipafont-gothic                     # its Japanese glyphs
  qt6-translations-l10n                    # Qt's own buttons and dialogs in Japanese
)
case ${1:-} in
  "") ;;
  --test)
    packages+=(
      clang libclang-rt-14-dev libgtest-dev libbenchmark-dev   # sanitizer and fuzz builds, tests, benchmarks
      clang-format                                              # the formatting check
      xvfb xclip xdotool x11-apps imagemagick xauth openbox     # the real-desktop checks
      desktop-file-utils appstream dpkg-dev file                # the packaging checks
      nkf qprint icu-devtools valgrind python3                  # benchmark peers and instruction counts
      uchardet python3-chardet                                  # the ranker benchmark's peers
    )
    ;;
  *)
    echo "usage: setup-debian.sh [--test]" >&2
    exit 2
    ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get -o DPkg::Lock::Timeout=600 update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
