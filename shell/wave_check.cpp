// The WAV check walks the chunks from offset 12, an id and a size each, up
// to the "data" chunk. A chunk of odd size before the data is refused:
// writers differ on whether a pad byte follows it, so the data's place
// would be a guess.
#include "shell/wave_check.h"

#include <cstdint>
#include <cstring>

// The highest sample rate a sound may state.
static const uint32_t MaxRate = 192000;

// The size that a streaming writer leaves in the RIFF and data headers.
static const uint32_t UnknownSize = 0xFFFFFFFF;

// A little-endian value of `n` bytes at p.
static uint32_t little(const unsigned char *p, int n)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; i--) v = v << 8 | p[i];
    return v;
}

// Checks the body of a "fmt " chunk of `len` bytes and keeps its channels,
// bits and rate in *format.
static const char *format_problem(const unsigned char *fmt, uint32_t len, WaveFormat *format)
{
    if (len < 16) return "its format chunk is too short";
    if (little(fmt, 2) != 1) return "it is not plain PCM";
    const uint32_t channels = little(fmt + 2, 2), rate = little(fmt + 4, 4);
    const uint32_t align = little(fmt + 12, 2), bits = little(fmt + 14, 2);
    if (channels != 1 && channels != 2) return "it is not mono or stereo";
    if (bits != 8 && bits != 16) return "it is not 8 or 16 bits a sample";
    if (align != channels * bits / 8) return "its block size does not fit its sample size";
    if (rate == 0 || rate > MaxRate) return "its sample rate is out of range";
    format->Channels = channels;
    format->Bits = bits;
    format->Rate = rate;
    return nullptr;
}

const char *wave_problem(const unsigned char *bytes, size_t size, WaveFormat *format)
{
    WaveFormat found;
    if (!format) format = &found;
    if (size < 12 || memcmp(bytes, "RIFF", 4) != 0 || memcmp(bytes + 8, "WAVE", 4) != 0)
        return "it is not a RIFF WAVE file";
    const bool streamed = little(bytes + 4, 4) == UnknownSize;
    if (!streamed && little(bytes + 4, 4) > size - 8) return "the file is cut short";
    const size_t end = streamed ? size : 8 + (size_t)little(bytes + 4, 4);
    bool have_format = false;
    for (size_t at = 12;;) {
        if (at + 8 > end) return "it has no data chunk";
        const unsigned char *id = bytes + at;
        uint32_t len = little(bytes + at + 4, 4);
        const bool data = memcmp(id, "data", 4) == 0;
        if (data && streamed && len == UnknownSize) len = end - at - 8;
        if (len > end - at - 8) return "a chunk runs past the end of the file";
        if (data) {
            if (!have_format) return "its data comes before its format";
            format->DataAt = at + 8;
            format->Frames = len / (format->Channels * format->Bits / 8);
            return format->Frames == 0 ? "it holds no sound" : nullptr;
        }
        if (memcmp(id, "fmt ", 4) == 0) {
            if (have_format) return "it has two format chunks";
            if (const char *why = format_problem(bytes + at + 8, len, format)) return why;
            have_format = true;
        }
        if (len & 1) return "a chunk before the data has an odd size";
        at += 8 + len;
    }
}

// Appends a little-endian value of `n` bytes.
static void put_little(std::vector<unsigned char> *out, uint32_t v, int n)
{
    for (int i = 0; i < n; i++) out->push_back(v >> (8 * i) & 0xFF);
}

// Appends the four characters of a chunk's tag.
static void put_tag(std::vector<unsigned char> *out, const char *tag)
{
    for (int i = 0; i < 4; i++) out->push_back(tag[i]);
}

// One sample of channel `c` of frame `f` as a signed 16-bit value.
static int sample_at(const unsigned char *data, const WaveFormat &format, size_t f, unsigned c)
{
    const size_t i = f * format.Channels + c;
    if (format.Bits == 8) return (data[i] - 128) * 256;
    return (int16_t)little(data + 2 * i, 2);
}

std::vector<unsigned char> mono16_wave(const unsigned char *bytes, const WaveFormat &format)
{
    const uint32_t dataBytes = format.Frames * 2;
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    put_tag(&out, "RIFF");
    put_little(&out, 36 + dataBytes, 4);
    put_tag(&out, "WAVE");
    put_tag(&out, "fmt ");
    put_little(&out, 16, 4);
    put_little(&out, 1, 2); // plain PCM
    put_little(&out, 1, 2); // mono
    put_little(&out, format.Rate, 4);
    put_little(&out, format.Rate * 2, 4);
    put_little(&out, 2, 2); // bytes a frame
    put_little(&out, 16, 2);
    put_tag(&out, "data");
    put_little(&out, dataBytes, 4);
    const unsigned char *data = bytes + format.DataAt;
    for (size_t f = 0; f < format.Frames; f++) {
        int sum = 0;
        for (unsigned c = 0; c < format.Channels; c++) sum += sample_at(data, format, f, c);
        put_little(&out, (uint16_t)(int16_t)(sum / (int)format.Channels), 2);
    }
    return out;
}
