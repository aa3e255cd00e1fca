#!/usr/bin/env bash
# Opening a level and leaving without an edit leaves its file byte for byte
# (the shipped level, and one whose name holds a line feed and whose last
# record is followed by stray bytes); the window's close button while an
# enemy waits for its patrol stops drops that enemy, saves and ends.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/editor_lib.sh"
WMCLOSE="$GAME_DIR/../tests/wmclose"
start_xvfb
game_copy

cp level1.lev shipped.lev
touch -d '2001-02-03 04:05:06' shipped.lev
start_editor shipped.lev
click_at 190 4                         # "Delete", then a move over the view
point 160 120
leave_editor
cmp shipped.lev level1.lev || fail "the shipped level changed"
[ "$(stat -c %Y shipped.lev)" = "$(date -d '2001-02-03 04:05:06' +%s)" ] ||
  fail "the shipped level was written"

# The reader stops the name after its line feed, so the header is 26 bytes.
python3 - "$E2E_DIR" <<'PY'
import sys
sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[1])
from levbytes import record, word
words = b"".join(word(v) for v in (320, 200, 1, 1, 0, 5, 6))
odd = b"VKL100Odd\n\x00\x05" + words + record(1, 20, 30) + record(200, 1, 2, 3, 4, 5, 6)
open("odd.lev", "wb").write(odd + b"stray bytes")
PY
cp odd.lev odd_before.lev
start_editor odd.lev
point 160 100
leave_editor
cmp odd.lev odd_before.lev || fail "the odd level changed"

rm -f stops.lev
start_editor stops.lev
click_at 60 4                          # "E": enemies
click_at 200 150 enemy                 # the enemy, waiting for its first stop
"$WMCLOSE" "$WIN"
wait_exit 10
[ "$RC" = 0 ] || fail "close during the stops: exit code $RC"
dump_has stops.lev "size 320 200 counts 0 0 0 player 0 0" "close during the stops"
echo "ok"
