#!/usr/bin/env bash
# Demos in the real program: a run recorded with keys sent into the window
# (walking, a jump, a pause, the b key) and ended with Escape prints its
# end-state line; --playdemo plays it back in the window to the same line,
# --timedemo with and without drawing as well, with its figures as the last
# line. A changed level, a damaged demo, a demo that cannot be written and
# a recording that would write over a level end with their message and
# exit code 1; a demo option without its file is refused before anything
# starts; --help names the three options.
. "$(dirname "$0")/lib.sh" "$1"
start_xvfb
game_copy
write_busy_level busy.lev

# The end-state line the program printed.
end_line() { grep -a '^Demo end: ' "$WORK/out.txt" || true; }
# Succeeds when the part of the view at the player's start differs from
# the shot "start" and stands still: the player has walked out of it.
walked_away() {
  screenshot_area before 60x80+0+100
  screenshot_area now 60x80+0+100
  [ "$(shot_difference start now)" != 0 ] && [ "$(shot_difference before now)" = 0 ]
}
# Succeeds when "Paused" stands in the middle of the view: its black box
# holds the text's colour and black alone.
paused() {
  screenshot_area box 56x16+132+97
  [ "$(shot_colours box)" = 2 ]
}
going_on() { ! paused; }
# Presses Escape in the window; succeeds once the program has ended.
escape_ends() {
  xdotool key --window "$win" Escape 2>/dev/null
  game_ended
}
# Plays a demo with the given options and waits for the end; sets RC.
play_demo() {
  start_game "$@"
  wait_until 60 game_ended || fail "$* did not end"
  wait_exit 1
}

start_game --record run.dem busy.lev
win=$(game_window)
wait_mapped "$win"
screenshot_area start 60x80+0+100
xdotool keydown --window "$win" Right
wait_until 20 walked_away || fail "the player did not walk"
xdotool key --window "$win" Up
xdotool key --window "$win" p
wait_until 20 paused || fail "p did not pause the recording"
# A jump key while paused: Up, which the pause menu takes as a move up from
# its first entry (nothing), where e would choose Resume.
xdotool key --window "$win" Up
xdotool key --window "$win" p
wait_until 20 going_on || fail "p did not end the pause"
xdotool keyup --window "$win" Right
xdotool key --window "$win" b
xdotool keydown --window "$win" Left
xdotool key --window "$win" e
xdotool keyup --window "$win" Left
wait_until 20 escape_ends || fail "Escape did not end the recording"
wait_exit 5
[ "$RC" = 0 ] || fail "the recording ended with exit code $RC: $(tail -n 3 "$WORK/out.txt")"
recorded=$(end_line)
echo "$recorded" | grep -Eq '^Demo end: frames [1-9][0-9]*, score [0-9]+, health [0-3], deaths [0-9]+, player [0-9-]+,[0-9-]+, view 0,0, items left 0, enemies left [0-2], not completed$' ||
  fail "no end-state line after the recording: $(tail -n 3 "$WORK/out.txt")"
[ -s run.dem ] || fail "no demo written"
ls run.dem.* 2>/dev/null && fail "a temporary file was left"

play_demo --playdemo run.dem
[ "$RC" = 0 ] || fail "--playdemo: exit code $RC: $(tail -n 3 "$WORK/out.txt")"
[ "$(end_line)" = "$recorded" ] || fail "--playdemo ended in: $(end_line), the recording in: $recorded"
[ "$(tail -n 1 "$WORK/out.txt")" = "$recorded" ] || fail "--playdemo: the end-state line is not the last"

frames=$(echo "$recorded" | sed -E 's/^Demo end: frames ([0-9]+),.*/\1/')
for options in "" "--nodraw"; do
  # shellcheck disable=SC2086
  play_demo --timedemo run.dem $options
  [ "$RC" = 0 ] || fail "--timedemo $options: exit code $RC"
  [ "$(end_line)" = "$recorded" ] || fail "--timedemo $options ended in: $(end_line)"
  tail -n 1 "$WORK/out.txt" | grep -Eq "^Timed $frames frames in [0-9]+\.[0-9]{4} seconds: [0-9]+ frames a second$" ||
    fail "--timedemo $options: no figures as the last line: $(tail -n 1 "$WORK/out.txt")"
  echo "--timedemo $options: $(tail -n 1 "$WORK/out.txt")"
done

# Refusals, each with its message and exit code 1.
head -c 40 run.dem >cut.dem
$LEV write busy.lev 320 200 24 120 b:0:0:176
for case in "run.dem|The demo was recorded on another busy.lev" "cut.dem|The demo cut.dem ends too early!"; do
  play_demo --playdemo "${case%%|*}"
  [ "$RC" = 1 ] || fail "--playdemo ${case%%|*}: exit code $RC"
  grep -aqF -- "  - ${case#*|}" "$WORK/out.txt" || fail "--playdemo ${case%%|*}: $(tail -n 2 "$WORK/out.txt")"
done

# A recording that would write over a level (the demo's name forgotten, or
# the level played named twice) is refused before play, the level kept.
cp busy.lev kept.lev
for case in "busy.lev|it is not a demo" "busy.lev busy.lev|it is the level being played"; do
  args=${case%%|*}
  # shellcheck disable=SC2086
  play_demo --record $args
  [ "$RC" = 1 ] || fail "--record $args: exit code $RC"
  grep -aqF -- "  - Cant record into busy.lev: ${case#*|}!" "$WORK/out.txt" ||
    fail "--record $args: $(tail -n 2 "$WORK/out.txt")"
  cmp -s busy.lev kept.lev || fail "--record $args changed the level"
done

start_game --record no/such/folder/run.dem busy.lev
win=$(game_window)
wait_mapped "$win"
wait_until 20 escape_ends || fail "Escape did not end play"
wait_exit 5
[ "$RC" = 1 ] || fail "a demo that cannot be written: exit code $RC"
grep -aqF "  - Cant write the demo no/such/folder/run.dem: No such file or directory!" "$WORK/out.txt" ||
  fail "a demo that cannot be written: $(tail -n 2 "$WORK/out.txt")"

./vkgame --help >"$WORK/help.txt"
for want in "vkgame --record DEMO \[LEVEL\]" "vkgame --playdemo DEMO" "vkgame --timedemo DEMO \[--nodraw\]"; do
  grep -q -e "$want" "$WORK/help.txt" || fail "--help does not say '$want'"
done
for option in --record --playdemo --timedemo; do
  RC=0
  ./vkgame "$option" >"$WORK/out.txt" 2>"$WORK/err.txt" </dev/null || RC=$?
  [ "$RC" = 1 ] || fail "$option alone: exit code $RC"
  grep -qx "vkgame: $option needs a demo file; see vkgame --help" "$WORK/err.txt" ||
    fail "$option alone: $(cat "$WORK/err.txt")"
  [ -s "$WORK/out.txt" ] && fail "$option alone printed: $(cat "$WORK/out.txt")"
done
echo "recorded: $recorded"
echo "ok"
