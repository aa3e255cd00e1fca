#!/usr/bin/env bash
# The memory limit of the program's own cgroup (version 1 or 2, set on a
# cgroup above it) bounds what a level may take: a level that would not fit
# is refused with its message and code 1, not left to the kernel's OOM
# killer. The program runs in a mount namespace of its own, where a scratch
# tree in place of the cgroup mount says 300 MB; nothing outside it changes.
. "$(dirname "$0")/lib.sh" "$1"
unshare -m true 2>/dev/null || { echo "SKIP: no mount namespace can be made here"; exit 77; }
start_xvfb
game_copy
$LEV write huge.lev 4096 65535 0 0

cat >"$WORK/limited.sh" <<'SCRIPT'
#!/bin/bash
# Lays a cgroup tree that says 300 MB over the process's own cgroup mount,
# in this mount namespace only, then runs the game.
set -e
own=$(sed -n 's/^[0-9]*:[^:]*memory[^:]*:\(.*\)$/\1/p' /proc/self/cgroup)
if [ -n "$own" ]; then
  base=/sys/fs/cgroup/memory file=memory.limit_in_bytes none=9223372036854771712
else
  own=$(sed -n 's/^0::\(.*\)$/\1/p' /proc/self/cgroup)
  base=/sys/fs/cgroup file=memory.max none=max
fi
mount -t tmpfs vkcgroup "$base"
own=${own%/}
mkdir -p "$base$own"
echo "$none" >"$base$own/$file"
echo 314572800 >"$base$(dirname "${own:-/x}")/$file"
exec ./vkgame "$@"
SCRIPT
chmod +x "$WORK/limited.sh"

for args in huge.lev "create huge.lev"; do
  # shellcheck disable=SC2086
  GAME_PROGRAM="unshare" start_game -m "$WORK/limited.sh" $args
  wait_exit 20
  [ "$RC" = 1 ] || fail "$args: exit code $RC: $(tail -c 300 "$WORK/out.txt") $(cat "$WORK/err.txt")"
  tail -c 300 "$WORK/out.txt" | grep -q "^  - The level of 4096 x 65535 pixels needs [0-9]* MB of memory, more than the 150 MB it may use!$" ||
    fail "$args: no message: $(tail -c 300 "$WORK/out.txt")"
done
echo "ok"
