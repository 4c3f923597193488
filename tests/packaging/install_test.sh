#!/usr/bin/env bash
# The install as its users meet it: `cmake --install` into a temporary prefix puts the programs,
# the library with its versioned names, its header, pkg-config file and CMake package, the
# desktop entry, icons, software-centre description and manual pages in place; the installed
# vuxconv converts a sample with the installed library; C programs built against the installed
# tolva.pc and find_package(Tolva) link and call jis2sjis; the desktop entry and the metainfo pass
# their validators.
# Usage: install_test.sh BUILD_DIR WORK_FOLDER
set -euo pipefail

build=${1:?usage: install_test.sh BUILD_DIR WORK_FOLDER}
work=${2:?usage: install_test.sh BUILD_DIR WORK_FOLDER}
here=$(cd "$(dirname "$0")" && pwd)
fixtures="$here/../cli/fixtures"

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

# The files, under the prefix.
libdir=$(cd "$prefix" && dirname "$(find . -name libtolva.so.6 | sed 's|^\./||')")
[ -n "$libdir" ] && [ "$libdir" != . ] || fail "libtolva.so.6 is not installed"
for f in bin/vux bin/vuxconv include/tolva.h "$libdir/pkgconfig/tolva.pc" \
  "$libdir/cmake/Tolva/TolvaConfig.cmake" "$libdir/cmake/Tolva/TolvaConfigVersion.cmake" \
  share/applications/vux.desktop share/metainfo/invalid.vux.Vux.metainfo.xml \
  share/icons/hicolor/scalable/apps/vux.svg share/man/man1/vux.1 share/man/man1/vuxconv.1; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
for size in 16 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x$size/apps/vux.png"
  file "$icon" | grep -q "PNG image data, $size x $size" || fail "$icon is not a $size x $size PNG"
done
# The library's names: the link-time name, the loader's name, the file.
[ "$(readlink "$prefix/$libdir/libtolva.so")" = libtolva.so.6 ] || fail "libtolva.so does not point to libtolva.so.6"
[ "$(readlink "$prefix/$libdir/libtolva.so.6")" = libtolva.so.6.0.0 ] || fail "libtolva.so.6 does not point to libtolva.so.6.0.0"
[ -f "$prefix/$libdir/libtolva.so.6.0.0" ] || fail "libtolva.so.6.0.0 is not installed"
echo "installed under the prefix; library in $libdir"

# The installed programs load the installed library, not the build's. vuxconv carries the
# conversion engine in itself and may need nothing else of the library.
for program in vux vuxconv; do
  if [ "$program" = vuxconv ] && ! ldd "$prefix/bin/$program" | grep -q 'libtolva\.so\.6'; then continue; fi
  loaded=$(ldd "$prefix/bin/$program" | sed -n 's/^\s*libtolva\.so\.6 => \(.*\) (0x.*$/\1/p')
  [ -n "$loaded" ] && [ "$(readlink -f "$loaded")" = "$(readlink -f "$prefix/$libdir/libtolva.so.6")" ] ||
    fail "installed $program loads libtolva.so.6 from '$loaded', not from the prefix"
done
printf 'Subject: こんにちは\n\nbody 漢字 end\n> a=b\nlast' >"$work/expected.txt"
"$prefix/bin/vuxconv" "$fixtures/qp-jis-lf.txt" >"$work/converted.txt"
cmp -s "$work/converted.txt" "$work/expected.txt" || { od -c "$work/converted.txt" | head >&2; fail "installed vuxconv converted wrongly"; }
echo "installed vuxconv converted the sample"

# A C program built with the installed tolva.pc.
export PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig"
[ "$(pkg-config --modversion tolva)" = 6.0.0 ] || fail "tolva.pc gives version $(pkg-config --modversion tolva)"
# shellcheck disable=SC2046 # the flags are words
cc -Wall -Werror $(pkg-config --cflags tolva) "$here/use_tolva.c" -o "$work/use_tolva_pc" $(pkg-config --libs tolva)
LD_LIBRARY_PATH="$(pkg-config --variable=libdir tolva)" "$work/use_tolva_pc" || fail "the pkg-config build did not convert"

# A CMake project that finds the installed package.
cmake -S "$here/find_tolva" -B "$work/find_tolva" -DCMAKE_PREFIX_PATH="$prefix" >"$work/find_tolva.log" ||
  { cat "$work/find_tolva.log" >&2; fail "find_package(Tolva) failed"; }
cmake --build "$work/find_tolva" >>"$work/find_tolva.log" || { cat "$work/find_tolva.log" >&2; fail "the CMake build failed"; }
"$work/find_tolva/use_tolva" || fail "the find_package(Tolva) build did not convert"

# The desktop's own checks.
desktop-file-validate "$prefix/share/applications/vux.desktop" || fail "desktop-file-validate"
grep -qx 'Exec=vux' "$prefix/share/applications/vux.desktop" || fail "the desktop entry does not run plain vux"
appstreamcli validate --no-net "$prefix/share/metainfo/invalid.vux.Vux.metainfo.xml" || fail "appstreamcli validate"
for page in vux vuxconv; do
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1" 2>"$work/man.err" >/dev/null
  [ ! -s "$work/man.err" ] || { cat "$work/man.err" >&2; fail "manual page $page.1 has warnings"; }
done
echo "PASS"
