// The sound effects, synthesised from assets/sounds/effects.txt.
#pragma once

#include <string>

// Writes every effect the source describes into out_dir, as 16-bit mono WAV files.
//   rate HZ                                   the sample rate of all effects
//   sound NAME                                starts an effect written to file NAME
//   tone WAVE START LEN F0 F1 V0 V1 [DUTY]    adds a tone from START for LEN seconds, its pitch
//                                             sliding from F0 to F1 Hz and its volume from V0 to V1
//   (for noise, F0 and F1 are how often a new random value is taken)
void write_sound_effects(const std::string &source, const std::string &out_dir);
