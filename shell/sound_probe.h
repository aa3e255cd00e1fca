// Finding and opening the sound device: libmikmod's drivers are tried in a
// child process first, since a failing audio stack can abort or hang the
// process that tries it, and their diagnostics are kept off the console.
#pragma once

// Returns the libmikmod device that opened in a child process, 0 when none
// did, the child failed or it took longer than the probe may.
int probe_sound_device();

// Opens libmikmod device `device` with the given parameters in this
// process, the audio stack's diagnostics silenced; 1 on success.
int open_sound_device(int device, const char *params);
