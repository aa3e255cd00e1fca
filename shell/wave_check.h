// Checking a WAV file's bytes before the sound library sees them, and
// turning what it holds into the one form the library plays safely: it
// trusts the header's sizes and counts (a cut or forged one makes it crash
// or divide by zero), and it sets up only 16-bit samples fully (an 8-bit
// one keeps whatever flags its fresh sample record held).
#pragma once

#include <cstddef>
#include <vector>

// What a WAV file holds, as the check found it.
struct WaveFormat {
    unsigned Channels = 0; // 1 or 2
    unsigned Bits = 0;     // 8 (unsigned) or 16 (signed)
    unsigned Rate = 0;     // frames a second
    size_t DataAt = 0;     // offset of the first frame in the file
    size_t Frames = 0;     // whole frames in the data
};

// Returns null when the bytes hold a WAV that can be played: "RIFF" and
// "WAVE" with a size that fits the file, chunks that lie within it, one
// "fmt " chunk of plain PCM, mono or stereo, 8 or 16 bits at a sample rate
// of 1 to 192000 Hz, and after it a "data" chunk of at least one frame
// that lies within the file, with `format` (if given) filled in. A data
// chunk whose size and the RIFF size are both the streaming marker
// 0xFFFFFFFF (a writer that could not go back to fill them in) runs to the
// end of the file. Otherwise returns a short text that says what is wrong.
const char *wave_problem(const unsigned char *bytes, size_t size, WaveFormat *format = nullptr);

// The sound of a file that wave_problem accepted as a WAV of 16-bit mono
// PCM at the file's rate; the channels of a stereo file are mixed down.
std::vector<unsigned char> mono16_wave(const unsigned char *bytes, const WaveFormat &format);
