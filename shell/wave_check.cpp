// The WAV check walks the chunks the way the sound library reads them:
// from offset 12, an id and a size each, up to the "data" chunk, with no
// pad byte after a chunk of odd size (so such a chunk is refused before
// the data, where the two ways of reading would part).
#include "shell/wave_check.h"

#include <cstdint>
#include <cstring>

// The highest sample rate a sound may state.
static const uint32_t MaxRate = 192000;

// A little-endian value of `n` bytes at p.
static uint32_t little(const unsigned char *p, int n)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; i--) v = v << 8 | p[i];
    return v;
}

// Checks the body of a "fmt " chunk of `len` bytes.
static const char *format_problem(const unsigned char *fmt, uint32_t len)
{
    if (len < 16) return "its format chunk is too short";
    if (little(fmt, 2) != 1) return "it is not plain PCM";
    const uint32_t channels = little(fmt + 2, 2), rate = little(fmt + 4, 4);
    const uint32_t align = little(fmt + 12, 2), bits = little(fmt + 14, 2);
    // The library sets up only 16-bit samples fully; an 8-bit one keeps
    // whatever flags its fresh sample record held.
    if (channels != 1) return "it is not mono";
    if (bits != 16) return "it is not 16 bits a sample";
    if (align != 2) return "its block size does not fit its sample size";
    if (rate == 0 || rate > MaxRate) return "its sample rate is out of range";
    return nullptr;
}

const char *wave_problem(const unsigned char *bytes, size_t size)
{
    if (size < 12 || memcmp(bytes, "RIFF", 4) != 0 || memcmp(bytes + 8, "WAVE", 4) != 0)
        return "it is not a RIFF WAVE file";
    if (little(bytes + 4, 4) > size - 8) return "the file is cut short";
    const size_t end = 8 + (size_t)little(bytes + 4, 4);
    bool have_format = false;
    for (size_t at = 12;;) {
        if (at + 8 > end) return "it has no data chunk";
        const unsigned char *id = bytes + at;
        const uint32_t len = little(bytes + at + 4, 4);
        if (len > end - at - 8) return "a chunk runs past the end of the file";
        if (memcmp(id, "data", 4) == 0) {
            if (!have_format) return "its data comes before its format";
            return len < 2 ? "it holds no sound" : nullptr;
        }
        if (memcmp(id, "fmt ", 4) == 0) {
            if (have_format) return "it has two format chunks";
            if (const char *why = format_problem(bytes + at + 8, len)) return why;
            have_format = true;
        }
        if (len & 1) return "a chunk before the data has an odd size";
        at += 8 + len;
    }
}
