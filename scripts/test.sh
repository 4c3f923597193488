#!/usr/bin/env bash
# Installs what is needed, checks the layers and the formatting, builds, and runs every test: the
# normal build (unit, GUI on the offscreen platform, the vuxconv process tests, the real-desktop
# checks under Xvfb, the install into a temporary prefix), the Debian package made by cpack and
# installed on this machine, then an AddressSanitizer + UndefinedBehaviorSanitizer build of the
# tests, then a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
./scripts/setup-debian.sh --test

echo "== layers and formatting"
./scripts/check-layers.sh
./scripts/check-format.sh

echo "== build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVUX_BUILD_TESTS=ON -DVUX_BUILD_GUI=ON >/dev/null
cmake --build build -j "$jobs"
echo "== tests"
ctest --test-dir build --no-tests=error --output-on-failure -j "$jobs"
echo "== Debian package (cpack, dpkg -i, the installed vux under Xvfb, dpkg --purge)"
bash tests/packaging/deb_test.sh build build/deb

echo "== sanitizer build (ASan + UBSan, clang, fuzz targets included)"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DVUX_SANITIZE=ON -DVUX_BUILD_FUZZ=ON -DVUX_BUILD_TESTS=ON -DVUX_BUILD_GUI=ON >/dev/null
cmake --build build-asan -j "$jobs"
echo "== tests under sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --no-tests=error --output-on-failure -j "$jobs" -LE 'real-desktop|packaging'

echo "== fuzz (${VUX_FUZZ_SECONDS:-5}s per target)"
./fuzz/run.sh build-asan "${VUX_FUZZ_SECONDS:-5}"
echo "all tests passed"
