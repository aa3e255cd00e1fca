#!/usr/bin/env bash
# Started with standard input, output or error closed, the program still
# passes the prompt, opens its window and ends with Escape and code 0: the
# closed streams are /dev/null, never the X connection.
. "$(dirname "$0")/lib.sh" "$1"
start_xvfb
game_copy

# Starts the program with the redirections in $1, waits for its window,
# leaves with Escape and checks the exit code ($2 names the case; the rest
# are the program's arguments).
run_closed() {
  note_windows
  case $1 in
    in) ./vkgame "${@:3}" <&- >"$WORK/out.txt" 2>"$WORK/err.txt" & ;;
    out) ./vkgame "${@:3}" </dev/null >&- 2>"$WORK/err.txt" & ;;
    all) ./vkgame "${@:3}" <&- >&- 2>&- & ;;
  esac
  GAME_PID=$!
  local win
  win=$(game_window)
  wait_mapped "$win"
  wait_colours 8
  screenshot "closed_$2"
  [ "$(shot_colours "closed_$2")" -gt 8 ] || fail "$2: the window shows almost nothing"
  press_in "$win" Escape
  wait_exit 10
  [ "$RC" = 0 ] || fail "$2: exit code $RC"
}

run_closed in play_in level1.lev
grep -q "Back to DOS!" "$WORK/out.txt" || fail "play_in: no normal end: $(cat "$WORK/out.txt")"
run_closed out play_out level1.lev
run_closed all play_all level1.lev
cp level1.lev edit.lev
run_closed in editor_in create edit.lev
grep -q "Back to DOS!" "$WORK/out.txt" || fail "editor_in: no normal end"
run_closed out editor_out create edit.lev
echo "ok"
