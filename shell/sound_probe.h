// Finding and opening the sound device: SDL's audio output is tried in a
// child process first, since a failing audio stack can abort or hang the
// process that tries it, and its diagnostics are kept off the console.
#pragma once

#include <string>

// Starts the probe in a child process, unless one runs; it then goes on
// beside the rest of the start-up until probe_sound_device takes its
// answer.
void start_sound_probe();
// Returns the name of SDL's audio driver whose output opened in a child
// process (the probe started before, or now); empty when none did, the
// child failed or it took longer than the probe may.
std::string probe_sound_device();
// Ends a probe that still runs, its answer unused.
void stop_sound_probe();

// Opens libmikmod device `device` with the given parameters in this
// process, the audio stack's diagnostics silenced; 1 on success.
int open_sound_device(int device, const char *params);
