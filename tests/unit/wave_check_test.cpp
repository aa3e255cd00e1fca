// The WAV check's conversion: every layout it accepts becomes 16-bit mono
// PCM at the file's rate, sample for sample.
#include "shell/wave_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "wave_bytes.h"

namespace {

// The 16-bit samples of a converted sound, after checking that it is a WAV
// of 16-bit mono PCM at `rate`.
std::vector<int> mono16_samples(const std::vector<unsigned char> &wave, unsigned rate)
{
    // The result goes back through wave_problem, so its header is held to the same check as an
    // input file.
    WaveFormat format;
    const char *why = wave_problem(wave.data(), wave.size(), &format);
    EXPECT_EQ(why, nullptr) << why;
    EXPECT_EQ(format.Channels, 1u);
    EXPECT_EQ(format.Bits, 16u);
    EXPECT_EQ(format.Rate, rate);
    std::vector<int> samples;
    for (size_t f = 0; f < format.Frames; f++) {
        const unsigned char *p = wave.data() + format.DataAt + 2 * f;
        // The cast to int16_t restores the sign: bytes 0x00 0x80 join to 32768, which becomes
        // -32768.
        samples.push_back((int16_t)(p[0] | p[1] << 8));
    }
    return samples;
}

TEST(WaveCheck, EveryLayoutBecomes16BitMonoSampleForSample)
{
    struct Case {
        const char *Name;
        unsigned Channels, Bits, Rate;
        std::vector<unsigned char> Data;
        bool Streamed;
        std::vector<int> Want;
    };
    // 8-bit samples are unsigned around 128 and scale by 256, so 255 gives 127 * 256 = 32512.
    // Stereo is the mean of both sides: bytes 0 and 255 give (-128 + 127) * 128 = -128. Two sides
    // of 32767 sum to 65534, past 16 bits, and must still average to 32767. The five bytes of the
    // part-frame case hold one 4-byte frame, (1 + 3) / 2 = 2, and the 9 is dropped.
    const Case cases[] = {
        {"8-bit mono", 1, 8, 4143, {0, 128, 255}, false, {-32768, 0, 32512}},
        {"8-bit stereo mixed down",
         2,
         8,
         11025,
         {0, 255, 128, 128, 200, 100},
         false,
         {-128, 0, (72 - 28) * 128}},
        {"16-bit mono", 1, 16, 22050, pcm16({1000, -3000}), false, {1000, -3000}},
        {"16-bit stereo mixed down",
         2,
         16,
         96000,
         pcm16({1000, -3000, 32767, 32767}),
         false,
         {-1000, 32767}},
        {"a part frame at the end is left out", 2, 16, 44100, {1, 0, 3, 0, 9}, false, {2}},
        {"streamed sizes run to the end of the file",
         1,
         16,
         8000,
         pcm16({5, 6, 7}),
         true,
         {5, 6, 7}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<unsigned char> file =
            wave_bytes(c.Channels, c.Bits, c.Rate, c.Data, c.Streamed);
        WaveFormat format;
        const char *why = wave_problem(file.data(), file.size(), &format);
        // ASSERT, since mono16_wave relies on the format filled in here.
        ASSERT_EQ(why, nullptr) << why;
        EXPECT_EQ(mono16_samples(mono16_wave(file.data(), format), c.Rate), c.Want);
    }
}

} // namespace
