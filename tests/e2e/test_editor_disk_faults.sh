#!/usr/bin/env bash
# A save that the disk refuses, on a real file system: a 64 KB tmpfs made
# full, and the same remounted read-only under the editor. The editor says
# why, keeps the old file and the edits and goes on: with room made (or
# the file system writable again) Escape saves, and Ctrl+Q leaves the old
# file as it was. The lock goes when the editor ends. The test runs in a
# mount namespace of its own, where the tmpfs is mounted; nothing outside
# it changes.
if [ -z "${VK_DISK_NAMESPACE:-}" ]; then
  unshare -m --propagation private true 2>/dev/null || { echo "SKIP: no mount namespace can be made here"; exit 77; }
  VK_DISK_NAMESPACE=1 exec unshare -m --propagation private bash "$0" "$@"
fi
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/editor_lib.sh"
start_xvfb
game_copy
mkdir "$WORK/disk"
trap 'umount "$WORK/disk" 2>/dev/null; e2e_cleanup' EXIT
mount -t tmpfs -o size=64k vkdisk "$WORK/disk" || fail "no tmpfs could be mounted"
$LEV write "$WORK/disk/full.lev" 320 200 40 100 b:3:0:180
cp "$WORK/disk/full.lev" base.lev
cp base.lev "$WORK/disk/ro.lev"

said_on_stderr() { grep -qxF -- "$1" "$WORK/err.txt"; }

# Places a block and presses Escape; waits until the editor says why the
# save failed (the line $1 on stderr) and checks that it goes on, the old
# file ($2) as it was.
failed_escape() {
  click_at 100 100
  xdotool key Escape
  wait_until 20 said_on_stderr "$1" || fail "$2: no '$1' on stderr: $(cat "$WORK/err.txt")"
  game_runs || fail "$2: the editor ended on a failed save: $(tail -c 300 "$WORK/out.txt")"
  cmp -s "$2" base.lev || fail "$2: the old file was changed"
  [ -z "$(ls "$2".saving* 2>/dev/null)" ] || fail "$2: the new file was left: $(ls "$2".saving*)"
}

# A full disk: Ctrl+Q then leaves without saving.
start_editor "$WORK/disk/full.lev"
dd if=/dev/zero of="$WORK/disk/filler" bs=4096 2>/dev/null || true
failed_escape "Cant save the level: writing the new file failed! The old file is kept. (No space left on device)" "$WORK/disk/full.lev"
xdotool key ctrl+q y
wait_exit 20
[ "$RC" = 0 ] || fail "full disk, Ctrl+Q: exit code $RC"
cmp -s "$WORK/disk/full.lev" base.lev || fail "full disk, Ctrl+Q: the old file was changed"
[ ! -e "$WORK/disk/full.lev.lock" ] || fail "full disk, Ctrl+Q: the lock was left"
# The same with room made: Escape again saves the edits.
start_editor "$WORK/disk/full.lev"
failed_escape "Cant save the level: writing the new file failed! The old file is kept. (No space left on device)" "$WORK/disk/full.lev"
rm "$WORK/disk/filler"
leave_editor
dump_has "$WORK/disk/full.lev" "size 320 200 counts 2 0 0 player 40 100" "full disk, room made"
[ ! -e "$WORK/disk/full.lev.lock" ] || fail "full disk, saved: the lock was left"

# Read-only under the editor, then writable again.
start_editor "$WORK/disk/ro.lev"
mount -o remount,ro "$WORK/disk" || fail "the tmpfs cannot be made read-only"
failed_escape "Cant save the level: the new file cannot be created! The old file is kept. (Read-only file system)" "$WORK/disk/ro.lev"
mount -o remount,rw "$WORK/disk"
leave_editor
dump_has "$WORK/disk/ro.lev" "size 320 200 counts 2 0 0 player 40 100" "read-only, writable again"
[ ! -e "$WORK/disk/ro.lev.lock" ] || fail "read-only, saved: the lock was left"
echo "ok"
