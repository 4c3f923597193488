#!/usr/bin/env bash
# Checks that the sources keep the layers: every #include "…" of a tracked source goes to a layer
# that the table below allows, Qt headers appear only in framework/ui, tests/gui and bench/gui,
# and every source of a layer folder is named in that folder's CMakeLists.txt (the source lists
# are explicit). Prints one line per fault, naming the file and the edge, and fails when there is
# one. Run from anywhere inside the repository; it reads the files git tracks.
set -euo pipefail
cd "$(git -C "$(dirname "$0")" rev-parse --show-toplevel)"

# Sets `layer` to the layer of a path. CVuxDoc and COptDlg are targets of their own above the
# framework, though their files sit beside the list and the settings that have no window.
layer_of() {
  case $1 in
    tolva/*) layer=tolva ;;
    decode/*) layer=decode ;;
    doc/VuxDoc*) layer=doc/VuxDoc ;;
    doc/*) layer=doc ;;
    framework/core/*) layer=framework/core ;;
    framework/ui/*) layer=framework/ui ;;
    settings/OptDlg*) layer=settings/OptDlg ;;
    settings/*) layer=settings ;;
    view/*) layer=view ;;
    app/*) layer=app ;;
    cli/*) layer=cli ;;
    *) layer=other ;; # tests, benchmarks, fuzz targets: any layer
  esac
}

# What each layer may include besides itself, bottom up.
declare -A allowed=(
  [tolva]=""
  [decode]="tolva"
  [doc]="framework/core tolva"
  [framework/core]=""
  [settings]="framework/core"
  [framework/ui]="framework/core"
  [doc/VuxDoc]="doc framework/ui framework/core tolva"
  [settings/OptDlg]="settings framework/ui framework/core"
  [view]="doc/VuxDoc doc settings/OptDlg settings decode framework/ui framework/core tolva"
  [app]="view doc/VuxDoc doc settings/OptDlg settings decode framework/ui framework/core tolva"
  [cli]="decode framework/core tolva"
)

mapfile -t sources < <(git ls-files '*.c' '*.cpp' '*.h')
# Header name -> its path (includes name headers without their folder).
declare -A header_path
for f in "${sources[@]}"; do
  [[ $f == *.h ]] && header_path[${f##*/}]=$f
done

faults=0
fault() {
  echo "$1" >&2
  faults=$((faults + 1))
}

# Every include line of the tracked sources, as FILE:LINE.
while IFS= read -r hit; do
  f=${hit%%:*}
  line=${hit#*:}
  layer_of "$f"
  from=$layer
  case $line in
    *'#include <Q'* | *'#include <qt'*)
      case $f in
        framework/ui/* | tests/gui/* | bench/gui/*) ;;
        *) fault "$f: ${line#*#include } is a Qt header; Qt belongs to framework/ui, tests/gui and bench/gui" ;;
      esac
      ;;
    *'#include "'*)
      name=${line#*\"}
      name=${name%%\"*}
      target=${header_path[${name##*/}]:-}
      [ -n "$target" ] || continue
      layer_of "$target"
      to=$layer
      [ "$from" = other ] || [ "$from" = "$to" ] && continue
      if [ "$to" = other ]; then
        fault "$f includes $target: a layer may not use tests, benchmarks or fuzz targets"
        continue
      fi
      case " ${allowed[$from]} " in
        *" $to "*) ;;
        *) fault "$f includes $target: $from may not use $to ($from may use: ${allowed[$from]:-nothing})" ;;
      esac
      ;;
  esac
done < <(git grep -E '^[[:space:]]*#[[:space:]]*include' -- '*.c' '*.cpp' '*.h')

# Explicit source lists: a layer's source that its CMakeLists.txt does not name is built by nothing.
for f in "${sources[@]}"; do
  [[ $f == *.h ]] && continue
  layer_of "$f"
  [ "$layer" = other ] && continue
  dir=${f%/*} # the nearest CMakeLists.txt up the folders names it
  while [ ! -f "$dir/CMakeLists.txt" ] && [[ $dir == */* ]]; do dir=${dir%/*}; done
  grep -qw -- "${f#"$dir"/}" "$dir/CMakeLists.txt" 2>/dev/null ||
    fault "$f: not named in $dir/CMakeLists.txt, so no target builds it"
done

if [ "$faults" -ne 0 ]; then
  echo "check-layers: $faults fault(s)" >&2
  exit 1
fi
echo "check-layers: every include keeps the layers"
