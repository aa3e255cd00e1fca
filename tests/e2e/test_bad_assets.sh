#!/usr/bin/env bash
# Missing, unreadable and corrupt sounds and images end the program with a
# message that names the file and code 1, never a crash or a hang: the
# music and the effects through the sound layer's error, the images with
# "Cant load the file NAME!". The corrupt files are seeds of the fuzz
# corpora (fuzz/corpus-wav, fuzz/corpus-pcx).
. "$(dirname "$0")/lib.sh" "$1"
start_xvfb
game_copy
CORPUS=$E2E_DIR/../../fuzz

# Runs the program with the given arguments, with the file $2 replaced by
# $1 ("missing", "folder" or a file to copy in its place); it must end
# within a few seconds with code 1 and the last message line $3.
expect_named() {
  local with=$1 file=$2 want=$3; shift 3
  mv "$file" "$WORK/kept"
  case $with in
    missing) ;;
    folder) mkdir "$file" ;;
    *) cp "$with" "$file" ;;
  esac
  start_game "$@"
  wait_exit 15
  rm -rf "$file"
  mv "$WORK/kept" "$file"
  [ "$RC" = 1 ] || fail "$file as $with: exit code $RC"
  tail -c 300 "$WORK/out.txt" | grep -qxF -- "$want" ||
    fail "$file as $with: no '$want' in: $(tail -c 300 "$WORK/out.txt")"
}

no_file="Could not open requested file"
expect_named missing testmod.mod "MIDAS error: testmod.mod: $no_file" level1.lev
expect_named missing testmod.mod "MIDAS error: testmod.mod: $no_file" create new.lev
expect_named "$CORPUS/corpus-wav/valid_mono16.wav" testmod.mod \
  "MIDAS error: testmod.mod: Module format not recognized" level1.lev
expect_named missing Snd2.wav "MIDAS error: Snd2.wav: $no_file" level1.lev
expect_named folder Snd3.wav "MIDAS error: Snd3.wav: $no_file" level1.lev

# A WAV that SDL's reader refuses is named with SDL's reason.
bad="Not a sound the game can play"
expect_named "$CORPUS/corpus-wav/not_riff.wav" Snd1.wav \
  "MIDAS error: Snd1.wav: $bad: Could not find RIFF or WAVE identifiers (not a Waveform file)" level1.lev
expect_named "$CORPUS/corpus-wav/channels_0.wav" Snd2.wav \
  "MIDAS error: Snd2.wav: $bad: Invalid number of channels" level1.lev
expect_named "$CORPUS/corpus-wav/data_empty.wav" Snd4.wav \
  "MIDAS error: Snd4.wav: The sound file holds no sound" level1.lev

for image in size_65536_square xmin_above_xmax line_huge planes_0 no_palette; do
  expect_named "$CORPUS/corpus-pcx/$image.pcx" Backgr1.pcx "  - Cant load the file Backgr1.pcx!" \
    create new.lev
done
expect_named "$CORPUS/corpus-pcx/size_65536_square.pcx" Pipe1.pcx \
  "  - Cant load the file Pipe1.pcx!" create new.lev
expect_named "$CORPUS/corpus-pcx/size_65536_square.pcx" Backgr1.pcx \
  "  - Cant load the file Backgr1.pcx!" level1.lev
[ ! -e new.lev ] || fail "an editor that ended on a bad asset wrote a level"
echo "ok"
