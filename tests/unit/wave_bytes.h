// Test support: the bytes of a WAV file of plain PCM in any layout, as a
// player's or a modder's tools write them.
#pragma once

#include <cstdint>
#include <vector>

// Appends a little-endian value of `n` bytes.
inline void append_little(std::vector<unsigned char> *out, uint32_t v, int n)
{
    for (int i = 0; i < n; i++) out->push_back(v >> (8 * i) & 0xFF);
}

// A WAV file of `channels` x `bits` PCM at `rate` around the sample bytes
// `data`; with `streamed` its RIFF and data sizes are the "unknown" marker
// that a writer to a pipe leaves.
inline std::vector<unsigned char> wave_bytes(unsigned channels, unsigned bits, unsigned rate,
                                             const std::vector<unsigned char> &data,
                                             bool streamed = false)
{
    std::vector<unsigned char> out = {'R', 'I', 'F', 'F'};
    append_little(&out, streamed ? 0xFFFFFFFF : 36 + data.size(), 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    append_little(&out, 16, 4);
    append_little(&out, 1, 2);
    append_little(&out, channels, 2);
    append_little(&out, rate, 4);
    append_little(&out, rate * channels * bits / 8, 4);
    append_little(&out, channels * bits / 8, 2);
    append_little(&out, bits, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    append_little(&out, streamed ? 0xFFFFFFFF : data.size(), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// 16-bit samples as little-endian bytes.
inline std::vector<unsigned char> pcm16(const std::vector<int> &samples)
{
    std::vector<unsigned char> out;
    for (int s : samples) append_little(&out, (uint16_t)(int16_t)s, 2);
    return out;
}
