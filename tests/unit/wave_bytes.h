// Test support: the bytes of a WAV file in the layouts that players' and
// modders' tools write: plain PCM of 8 to 32 bits, 32-bit float, the
// extensible format tag, and the sizes a writer to a pipe leaves.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// Appends a little-endian value of `n` bytes.
inline void append_little(std::vector<unsigned char> *out, uint32_t v, int n)
{
    for (int i = 0; i < n; i++) out->push_back(v >> (8 * i) & 0xFF);
}

// What a WAV file's header says of its sound and its sizes.
struct WaveLayout {
    enum Tag { Pcm = 1, Float = 3, Extensible = 0xFFFE };
    enum Sizes {
        Exact,
        Unknown,  // RIFF and data sizes 0xFFFFFFFF, a writer's "unknown"
        Streamed, // sox writing to a pipe: RIFF 0x7FFFF024, data 0x7FFFF000
    };
    unsigned Channels = 1;
    unsigned Bits = 16;
    unsigned Rate = 22050;
    bool IsFloat = false; // the samples are IEEE floats (32 bits)
    Tag FormatTag = Pcm;  // the tag in "fmt "; Extensible names the PCM or float kind after it
    Sizes SizeFields = Exact;
};

// One 16-bit sample as `bits` little-endian bytes of the layout: unsigned
// for 8 bits, signed above, a float in -1..1 when `isFloat`.
inline void append_sample(std::vector<unsigned char> *out, int sample, unsigned bits, bool isFloat)
{
    if (isFloat) {
        const float f = sample / 32768.0f;
        uint32_t v;
        memcpy(&v, &f, 4);
        append_little(out, v, 4);
    } else if (bits == 8) {
        out->push_back((sample >> 8) + 128);
    } else {
        append_little(out, static_cast<uint32_t>(sample) << (bits - 16), bits / 8);
    }
}

// A WAV file of the layout whose every channel holds the 16-bit `samples`.
inline std::vector<unsigned char> wave_file(const WaveLayout &layout,
                                            const std::vector<int> &samples)
{
    std::vector<unsigned char> data;
    for (int s : samples)
        for (unsigned c = 0; c < layout.Channels; c++)
            append_sample(&data, s, layout.Bits, layout.IsFloat);
    const unsigned block = layout.Channels * layout.Bits / 8;
    std::vector<unsigned char> fmt;
    append_little(&fmt, layout.FormatTag, 2);
    append_little(&fmt, layout.Channels, 2);
    append_little(&fmt, layout.Rate, 4);
    append_little(&fmt, layout.Rate * block, 4);
    append_little(&fmt, block, 2);
    append_little(&fmt, layout.Bits, 2);
    if (layout.FormatTag == WaveLayout::Extensible) {
        append_little(&fmt, 22, 2);
        append_little(&fmt, layout.Bits, 2);
        append_little(&fmt, layout.Channels == 1 ? 4 : 3, 4);
        append_little(&fmt, layout.IsFloat ? WaveLayout::Float : WaveLayout::Pcm, 2);
        fmt.insert(fmt.end(), {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00,
                               0x38, 0x9B, 0x71});
    }
    uint32_t riffSize = 4 + 8 + fmt.size() + 8 + data.size(), dataSize = data.size();
    if (layout.SizeFields == WaveLayout::Unknown) riffSize = dataSize = 0xFFFFFFFF;
    if (layout.SizeFields == WaveLayout::Streamed) riffSize = 0x7FFFF024, dataSize = 0x7FFFF000;
    std::vector<unsigned char> out = {'R', 'I', 'F', 'F'};
    append_little(&out, riffSize, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    append_little(&out, fmt.size(), 4);
    out.insert(out.end(), fmt.begin(), fmt.end());
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    append_little(&out, dataSize, 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}
