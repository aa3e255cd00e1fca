#!/usr/bin/env bash
# The house rules that need no build: every C++ source as the formatter
# writes it, no extern declared in a .cpp (a global is declared in its
# module's header; only extern "C" giving a definition C linkage is allowed),
# no ".." anywhere in an include's path (it would step past the layers'
# include directories, as "level/../play/play.h" does), and no bare key
# code in the game's keys (they are named in shell/keycodes.h).
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(find app shell level play game editor tests bench fuzz tools \
  \( -name '*.cpp' -o -name '*.h' \) -type f | sort)
status=0

if ! clang-format --dry-run -Werror "${sources[@]}"; then
  echo "check_house: the files above are not formatted (clang-format -i FILE)"
  status=1
fi

externs=$(grep -nE '\bextern\b' $(printf '%s\n' "${sources[@]}" | grep '\.cpp$') |
  grep -vE 'extern "C" *(\{ *$|[^;]*\) *$)' || true)
if [ -n "$externs" ]; then
  echo "$externs"
  echo "check_house: extern declared in a .cpp; declare it in the module's header"
  status=1
fi

climbs=$(grep -nE '^\s*#\s*include\s*["<][^">]*\.\.' "${sources[@]}" || true)
if [ -n "$climbs" ]; then
  echo "$climbs"
  echo "check_house: an include with \"..\" in its path; include a layer's header as \"LAYER/FILE.h\""
  status=1
fi
bare_keys=$(grep -nE 'case 0x[0-9A-Fa-f]{3,4}:|\b(gKey|scan) *[!=]= *0x' \
  app/*.cpp shell/*.cpp level/*.cpp play/*.cpp game/*.cpp editor/*.cpp | grep -v '^shell/keycodes.cpp:' || true)
if [ -n "$bare_keys" ]; then
  echo "$bare_keys"
  echo "check_house: a bare key code; name it in shell/keycodes.h (KeyEscape, ScanUp, ...)"
  status=1
fi
exit $status
