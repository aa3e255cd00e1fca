// The music: a four-channel ProTracker module built from assets/music/*.score.
#pragma once

#include <string>

// Reads the score and writes the module to out_path.
//
//   title TEXT                       the song's name (at most 20 characters)
//   speed N / tempo N                ticks per row and beats per minute (6 and 125 by default)
//   instrument NAME KEY=VALUE ...    a sample made by the tool, with the keys
//       wave=square|saw|triangle|sine  one looped cycle of cycle=16|32|64|128 samples
//                                      (duty=, level= 0..1); notes are written at true pitch:
//                                      with cycle=32 C4 is middle C
//       wave=hit                       a one-shot drum: sine sweep f0= to f1= Hz mixed with
//                                      noise (tone=, noise=, bright=1 for a hiss), length= and
//                                      decay= seconds, played at the tracker note play= (e.g. C-3)
//       volume=0..64, fade=N           fade=N slides a held note down by N every tick
//   phrase NAME TOKENS ...           a channel's part, continued on the lines after it; its
//                                    length in rows must divide 64, and it repeats to fill 64
//       @NAME          use instrument NAME for the notes after it
//       C4 F#4 Bb3     a note; :N makes it last N rows, ~37 plays it as an arpeggio chord of
//                      +3 and +7 semitones, !40 sets its volume
//       NAME           a drum instrument's hit (also takes :N and !V)
//       -              rows of silence or of the note still held (:N)
//       ^              cuts the note (:N)
//       [ ... ]xN      the tokens in between, N times
//   pattern N P1 P2 P3 P4            pattern N plays phrase P1 on channel 1 ... ('-' for none)
//   order N N N ...                  the pattern order; the song restarts from the first
void write_module(const std::string &score_path, const std::string &out_path);
