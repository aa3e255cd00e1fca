#!/usr/bin/env bash
# The layers as the linker sees them, in the libraries of a build folder
# (default build/): no library needs a symbol that only a library of a
# higher layer defines (a prototype of a higher layer's function typed into
# a lower layer's file compiles, but shows here), and no library but
# vkshell needs an SDL_ symbol. The layers, from the bottom: shell, level,
# play, game (the session, library vksession), editor.
#   scripts/check_layers.sh [BUILD]
set -euo pipefail
export LC_ALL=C
build=${1:-build}
# The layers from the bottom up, and each one's library.
layers=(shell level play game editor)
declare -A library=([shell]=vkshell [level]=vklevel [play]=vkplay [game]=vksession [editor]=vkeditor)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for layer in "${layers[@]}"; do
  lib=$build/lib${library[$layer]}.a
  if [ ! -f "$lib" ]; then
    echo "check_layers: no $lib; build first"
    exit 2
  fi
  nm -g --defined-only "$lib" | awk 'NF == 3 { print $3 }' | sort -u >"$work/$layer.defined"
  nm -u "$lib" | awk 'NF == 2 { print $2 }' | sort -u >"$work/$layer.needed"
done

status=0
for i in "${!layers[@]}"; do
  layer=${layers[$i]}
  # What this layer and those below it define, and what only those above do.
  for lower in "${layers[@]:0:i+1}"; do cat "$work/$lower.defined"; done | sort -u >"$work/below"
  for higher in "${layers[@]:i+1}"; do cat "$work/$higher.defined"; done | sort -u >"$work/above"
  climbs=$(comm -12 "$work/$layer.needed" "$work/above" | comm -23 - "$work/below")
  if [ -n "$climbs" ]; then
    echo "$climbs" | c++filt | sed "s/^/  /"
    echo "check_layers: ${library[$layer]} needs the symbols above, which only a higher layer defines"
    status=1
  fi
  if [ "$layer" != shell ]; then
    sdl=$(grep '^SDL_' "$work/$layer.needed" || true)
    if [ -n "$sdl" ]; then
      echo "$sdl" | sed "s/^/  /"
      echo "check_layers: ${library[$layer]} calls SDL; only shell/ does"
      status=1
    fi
  fi
done
exit $status
