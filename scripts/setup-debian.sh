#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Vux need.
# A fresh machine has none of Qt, the Japanese font, Xvfb or the clipboard tools.
set -euo pipefail
packages=(
  cmake g++ clang libclang-rt-14-dev libgtest-dev libbenchmark-dev pkg-config
  clang-format                                            # the formatting check
  qt6-base-dev libxcb1-dev fonts-ipafont-gothic           # the desktop program and its Japanese glyphs
  libx11-dev                                              # the keyboard lock indicators (XKB)
  xvfb xclip xdotool x11-apps imagemagick xauth           # the real-desktop checks
  nkf qprint valgrind python3                             # benchmark peers and instruction counts
  uchardet python3-chardet                                # the ranker benchmark's peers
)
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
