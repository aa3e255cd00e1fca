// Checking a WAV file's bytes before the sound library sees them: the
// library trusts the header's sizes and counts, and a cut or forged one
// makes it crash or divide by zero.
#pragma once

#include <cstddef>

// Returns null when the bytes hold a WAV that the sound library loads
// safely: "RIFF" and "WAVE" with a size that fits the file, chunks that lie
// within it, one "fmt " chunk of plain PCM, mono, 16 bits at a sample rate
// of 1 to 192000 Hz, and after it a "data" chunk of at least one sample
// that lies within the file. Otherwise returns a short text that says what
// is wrong.
const char *wave_problem(const unsigned char *bytes, size_t size);
