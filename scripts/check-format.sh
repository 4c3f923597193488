#!/usr/bin/env bash
# Checks that every tracked C and C++ source is formatted with the project's .clang-format; names
# each file that differs and how to fix it. Run from anywhere inside the repository.
set -euo pipefail
cd "$(git -C "$(dirname "$0")" rev-parse --show-toplevel)"
command -v clang-format >/dev/null || { echo "clang-format is missing: scripts/setup-debian.sh --test installs it" >&2; exit 1; }

mapfile -t sources < <(git ls-files '*.c' '*.cpp' '*.h')
# One run over every file; each difference is reported as "FILE:LINE:COLUMN: error: …".
report=$(clang-format --dry-run --Werror "${sources[@]}" 2>&1) && status=0 || status=$?
mapfile -t differ < <(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' <<<"$report" | sort -u)
if [ "$status" -ne 0 ] || [ ${#differ[@]} -ne 0 ]; then
  [ ${#differ[@]} -ne 0 ] || { echo "$report" >&2; echo "check-format: clang-format failed" >&2; exit 1; }
  printf '%s: not formatted with .clang-format\n' "${differ[@]}" >&2
  echo "check-format: fix with: clang-format -i ${differ[*]}" >&2
  exit 1
fi
echo "check-format: ${#sources[@]} sources formatted"
