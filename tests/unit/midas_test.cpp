// The sound layer: sessions in the game's order, audio written through
// libmikmod's WAV writer with the mixer driven by the tests, effects of
// every format SDL's WAV reader takes, effect voices in turn, the frame
// timer's rate and when it wakes, SDL's output mixing on its own thread
// (through SDL's disk and dummy drivers) and nothing while held or muted,
// and the silent fallback without a sound card.
#include "shell/midas.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <mikmod.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/timer.h"
#include "wave_bytes.h"

namespace {

// Atomic because the test reads the count while the timer may still be adding to it.
std::atomic<int> TimerTicks{0};

void count_tick()
{
    TimerTicks.fetch_add(1);
}

// A frame flag as the game's: set by the timer's callback, awaited and cleared by the test.
std::atomic<int> Frame{0};

void set_frame()
{
    // The store comes before the notify: a waiter woken first would still read 0 and go back to
    // waiting.
    Frame = 1;
    Frame.notify_all();
}

std::string temp_path(const std::string &name)
{
    // The process id keeps test runs side by side apart. Within one run the same name gives the
    // same path, so a later recording replaces an earlier one, and each must be read before the
    // next starts.
    return (std::filesystem::temp_directory_path() /
            ("midas_test_" + std::to_string(getpid()) + "_" + name))
        .string();
}

// PCM read back from a WAV file: 16-bit frames, channels interleaved.
struct Wave {
    // Zero channels marks a file that could not be read as a WAV file; the tests check Channels or
    // frames() before they trust the rest.
    int Channels = 0;
    int Rate = 0;
    // The width the file states. Samples hold the 16-bit scale whichever width this is.
    int Bits = 0;
    std::vector<int> Samples;
    // Guards the division for a wave that was not read. 10 samples in 2 channels are 5 frames.
    size_t frames() const { return Channels ? Samples.size() / Channels : 0; }
};

// Reads a little-endian number of up to 4 bytes by starting at the last, highest byte: the bytes
// 0x22 0x56 give 0x56, then 0x5622, which is 22050.
uint32_t le(const unsigned char *p, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; i--) v = v << 8 | p[i];
    return v;
}

// Walks the chunks of the file and keeps only the format and the PCM data. The format must come
// before the data, since Bits, still 0 until then, decides how the data is decoded.
Wave read_wave(const std::string &path)
{
    Wave wave;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // A missing file ends here too: the stream yields no bytes, so the size test fails before any
    // byte is compared.
    if (bytes.size() < 12 || memcmp(bytes.data(), "RIFF", 4) || memcmp(&bytes[8], "WAVE", 4))
        return wave;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        uint32_t size = le(&bytes[at + 4], 4);
        const unsigned char *body = &bytes[at + 8];
        // A chunk may state more bytes than the file holds, so the reads below go by what is
        // really there.
        size_t avail = std::min<size_t>(size, bytes.size() - at - 8);
        if (!memcmp(&bytes[at], "fmt ", 4) && avail >= 16) {
            wave.Channels = le(body + 2, 2);
            wave.Rate = le(body + 4, 4);
            wave.Bits = le(body + 14, 2);
        } else if (!memcmp(&bytes[at], "data", 4) && wave.Bits == 16) {
            // The step test drops an odd last byte. The cast to int16_t brings the sign back:
            // 0xFFFF becomes -1, not 65535.
            for (size_t i = 0; i + 1 < avail; i += 2)
                wave.Samples.push_back((int16_t)le(body + i, 2));
        } else if (!memcmp(&bytes[at], "data", 4) && wave.Bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128. Moved to the 16-bit scale, 0
            // becomes -32768, 128 becomes 0 and 255 becomes 32512, so one threshold serves both
            // widths.
            for (size_t i = 0; i < avail; i++) wave.Samples.push_back((body[i] - 128) * 256);
        }
        // Chunks start on even offsets, so an odd size is followed by a padding byte: size 5 moves
        // on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return wave;
}

// Both values are in 16-bit sample units, so 32768 is the largest Peak.
struct Level {
    int Peak = 0;
    double Rms = 0;
};

// Picks one channel out of the interleaved samples; the channel must be below wave.Channels. A
// wave without frames gives zeros.
Level channel_level(const Wave &wave, int channel)
{
    Level level;
    double sum = 0;
    for (size_t f = 0; f < wave.frames(); f++) {
        int s = wave.Samples[f * wave.Channels + channel];
        level.Peak = std::max(level.Peak, std::abs(s));
        // Summed as a double: one square can reach 2^30, so an int would overflow after very few
        // samples.
        sum += double(s) * s;
    }
    if (wave.frames()) level.Rms = std::sqrt(sum / wave.frames());
    return level;
}

// Frames from the first to the last one that is not silent, any channel.
size_t sounding_span(const Wave &wave, int threshold)
{
    // first starts past the end, so a recording that has frames but stays below the threshold
    // leaves first above last, and the result is 0.
    size_t first = wave.frames(), last = 0;
    for (size_t f = 0; f < wave.frames(); f++)
        for (int c = 0; c < wave.Channels; c++)
            if (std::abs(wave.Samples[f * wave.Channels + c]) > threshold) {
                first = std::min(first, f);
                last = f;
            }
    // Quiet stretches inside the sound count as well: with loud samples at frames 10 and 14 only,
    // the span is 5.
    return first <= last ? last - first + 1 : 0;
}

// The game's start-up of the sound layer but for the frame timer; returns
// the module, NULL on a failure.
MIDASmodule start_like_game()
{
    // The order matters to the tests, which expect the layer to work when it is driven as the game
    // drives it. A failure returns with the session still open; the fixture's TearDown closes it.
    MIDASstartup();
    MIDASdetectSoundCard();
    if (!MIDASinit()) return nullptr;
    if (!MIDASopenChannels(9)) return nullptr;
    MIDASmodule module = MIDASloadModule("testmod.mod");
    if (!module) return nullptr;
    if (!MIDASallocAutoEffectChannels(4)) return nullptr;
    return module;
}

// Feeds the mixer, as SDL's thread does for its output; the WAV writer
// writes one buffer of sound (about 0.19 s) for each update.
void mix(int updates)
{
    // At about 0.19 s of sound for each update, 14 updates record some 2.7 s, 21 about 4 s and 70
    // about 13 s.
    for (int i = 0; i < updates; i++) MikMod_Update();
}

// Waits for the asset tool, which may still be writing the game folder.
void wait_for_assets()
{
    const char *files[] = {"testmod.mod", "Snd1.wav", "Snd2.wav", "Snd3.wav", "Snd4.wav"};
    // One deadline for all the files together, not 60 seconds for each. When it passes nothing
    // fails here; the tests that load a file that is not there do.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (const char *file : files)
        while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // A file exists as soon as it is created, so this leaves a moment for the last one to be
    // written to its end.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// Each test starts on the "nosound" driver; one that wants to look at the audio calls record_to
// before it starts its session, which puts the WAV writer in its place.
class MidasTest : public testing::Test {
protected:
    static void SetUpTestSuite() { wait_for_assets(); }
    void SetUp() override { MIDASforceDriver("nosound", ""); }
    void TearDown() override
    {
        // Closed before the files are removed, so that no recording is still being written. Tests
        // that closed their session themselves come through here a second time.
        MIDASclose();
        // Back to full, since a test may have left other volumes set and the next one measures
        // loudness.
        MIDASsetVolumes(100, 100);
        // Lifts the forced driver, so that the choice of one test does not reach beyond it.
        MIDASforceDriver(nullptr, nullptr);
        // A path can be listed more than once when a loop records to the same name. Removing a
        // file that is already gone is not an error.
        for (const std::string &file : TempFiles) std::filesystem::remove(file);
    }
    // Must run before the session starts, since the driver is chosen then. The path is remembered
    // for removal, and the newest one is at TempFiles.back().
    std::string record_to(const std::string &name)
    {
        std::string path = temp_path(name);
        TempFiles.push_back(path);
        MIDASforceDriver("wav", ("file=" + path).c_str());
        return path;
    }
    std::vector<std::string> TempFiles;
};

// A null Effect plays none. Updates sets the length of the recording, and the last two fields say
// on which side sound is expected.
struct OutputCase {
    const char *Name;
    bool Music;
    const char *Effect;
    unsigned Volume;
    int Pan;
    int Updates;
    bool LeftSounds;
    bool RightSounds;
};

// Each case is a full session of its own, from start-up to close, judged by the file it leaves
// behind.
TEST_F(MidasTest, WavWriterRecordsMusicAndEffects)
{
    const OutputCase cases[] = {
        {"music alone", true, nullptr, 64, 0, 70, true, true},
        {"music and an effect", true, "Snd1.wav", 64, 0, 70, true, true},
        {"effect in the middle", false, "Snd2.wav", 64, MIDAS_PAN_MIDDLE, 14, true, true},
        {"effect to the left", false, "Snd2.wav", 64, MIDAS_PAN_LEFT, 14, true, false},
        {"effect to the right", false, "Snd2.wav", 64, MIDAS_PAN_RIGHT, 14, false, true},
        {"effect at volume 0", false, "Snd2.wav", 0, 0, 14, false, false},
    };
    for (const OutputCase &c : cases) {
        SCOPED_TRACE(c.Name);
        std::string path = record_to("out.wav");
        MIDASmodule module = start_like_game();
        ASSERT_NE(module, nullptr) << MIDASgetErrorMessage(MIDASgetLastError());
        MIDASsample sample = 0;
        MIDASmodulePlayHandle music = 0;
        if (c.Effect) {
            sample = MIDASloadWaveSample(c.Effect, 0);
            ASSERT_NE(sample, 0u) << MIDASgetErrorMessage(MIDASgetLastError());
        }
        if (c.Music) {
            music = MIDASplayModule(module, 1);
            EXPECT_NE(music, 0u);
        }
        // A sample of 0 means that the case has no effect; a load that failed has already ended
        // the test above.
        if (sample) {
            EXPECT_NE(MIDASplaySample(sample, MIDAS_CHANNEL_AUTO, 0, 22050, c.Volume, c.Pan), 0u);
        }
        mix(c.Updates);
        if (music) { EXPECT_EQ(MIDASstopModule(music), 1); }
        EXPECT_EQ(MIDASfreeModule(module), 1);
        EXPECT_EQ(MIDASclose(), 1);
        // The sample is freed after the close and the module before it, and the layer must accept
        // both.
        if (sample) { EXPECT_EQ(MIDASfreeSample(sample), 1); }

        // Read only now, because the close is what ends the recording.
        Wave out = read_wave(path);
        ASSERT_EQ(out.Channels, 2);
        // A tenth of a second at 44100 Hz; less would mean that the mixer wrote next to nothing,
        // and the silent cases would then pass without proof.
        ASSERT_GT(out.frames(), 44100u / 10);
        Level left = channel_level(out, 0), right = channel_level(out, 1);
        bool sounds[2] = {c.LeftSounds, c.RightSounds};
        Level levels[2] = {left, right};
        for (int ch = 0; ch < 2; ch++) {
            SCOPED_TRACE(ch == 0 ? "left" : "right");
            if (sounds[ch]) {
                // The two limits lie far apart, 1000 for sound and 50 for silence, so neither
                // verdict depends on small differences in the mixing.
                EXPECT_GT(levels[ch].Peak, 1000);
                EXPECT_GT(levels[ch].Rms, 20.0);
            } else {
                EXPECT_LT(levels[ch].Peak, 50);
            }
        }
    }
}

// Writes a copy of a WAV file whose header states another sample rate.
std::string copy_with_rate(const char *file, uint32_t rate, const std::string &path)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The bound of 24 bytes covers the chunk's 8-byte header and the format fields up to the block
    // alignment, which ends at offset 22.
    for (size_t at = 12; at + 24 <= bytes.size();) {
        uint32_t size = le(reinterpret_cast<unsigned char *>(&bytes[at + 4]), 4);
        if (!memcmp(&bytes[at], "fmt ", 4)) {
            uint32_t blockAlign = le(reinterpret_cast<unsigned char *>(&bytes[at + 20]), 2);
            // The byte rate has to agree with the new rate: 16-bit mono has a block of 2 bytes, so
            // 11025 Hz gives 22050 bytes a second. The samples stay as they are.
            uint32_t byteRate = rate * blockAlign;
            memcpy(&bytes[at + 12], &rate, 4);
            memcpy(&bytes[at + 16], &byteRate, 4);
            break;
        }
        at += 8 + size + (size & 1);
    }
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the caller can open it.
    std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());
    return path;
}

// Compares how long each effect sounds in its file with how long it sounds in the recording. Two
// of the files are copies with a false rate in the header, which must make no difference.
TEST_F(MidasTest, EffectsPlayAt22050HzWhateverTheFileSays)
{
    std::string slow = temp_path("slow.wav"), fast = temp_path("fast.wav");
    TempFiles.push_back(copy_with_rate("Snd1.wav", 11025, slow));
    TempFiles.push_back(copy_with_rate("Snd4.wav", 44100, fast));
    for (std::string file : {std::string("Snd1.wav"), std::string("Snd2.wav"),
                             std::string("Snd3.wav"), std::string("Snd4.wav"), slow, fast}) {
        SCOPED_TRACE(file);
        Wave in = read_wave(file);
        // An empty or silent source would make the comparison below meaningless, so it ends the
        // test here.
        ASSERT_GT(in.frames(), 0u);
        size_t inSpan = sounding_span(in, 200);
        ASSERT_GT(inSpan, 0u);

        std::string path = record_to("rate.wav");
        ASSERT_NE(start_like_game(), nullptr);
        MIDASsample sample = MIDASloadWaveSample(file.c_str(), 0);
        ASSERT_NE(sample, 0u);
        ASSERT_NE(MIDASplaySample(sample, MIDAS_CHANNEL_AUTO, 0, 22050, 64, 0), 0u);
        mix(21);
        ASSERT_EQ(MIDASclose(), 1);

        Wave out = read_wave(path);
        ASSERT_GT(out.Rate, 0);
        // The length follows from the frames alone. 11025 sounding frames last half a second at
        // 22050 Hz, so they fill 22050 frames of a 44100 Hz recording; had a header rate of 11025
        // been followed, they would fill 44100.
        double expected = double(inSpan) * out.Rate / 22050.0;
        double played = double(sounding_span(out, 200));
        EXPECT_NEAR(played, expected, expected * 0.1) << "file rate " << in.Rate;
    }
}

// Records one effect file played at 22050 Hz as the game plays it; returns the recording.
Wave record_effect(const std::string &file, const std::string &path)
{
    // The path must come from record_to, which the callers run as the argument, so the WAV writer
    // is chosen before the session starts. The checks are EXPECT because ASSERT works only in
    // functions that return void.
    EXPECT_NE(start_like_game(), nullptr);
    MIDASsample sample = MIDASloadWaveSample(file.c_str(), 0);
    EXPECT_NE(sample, 0u) << MIDASgetErrorMessage(MIDASgetLastError());
    EXPECT_NE(MIDASplaySample(sample, MIDAS_CHANNEL_AUTO, 0, 22050, 64, 0), 0u);
    mix(21);
    EXPECT_EQ(MIDASclose(), 1);
    return read_wave(path);
}

TEST_F(MidasTest, EffectsOfEveryLayoutPlayAsTheir16BitMonoSource)
{
    const Wave source = read_wave("Snd1.wav");
    ASSERT_EQ(source.Channels, 1);
    ASSERT_EQ(source.Bits, 16);
    using L = WaveLayout;
    struct Layout {
        const char *Name;
        WaveLayout File;
    };
    // The file's own rate never changes how it plays: effects play at 22050 Hz.
    const Layout layouts[] = {
        {"8-bit mono at 4000 Hz", {1, 8, 4000}},
        {"8-bit mono at 4143 Hz", {1, 8, 4143}},
        {"8-bit mono at 16574 Hz", {1, 8, 16574}},
        {"8-bit stereo at 96000 Hz", {2, 8, 96000}},
        {"16-bit stereo", {2, 16, 22050}},
        {"16-bit stereo, extensible", {2, 16, 22050, false, L::Extensible}},
        {"24-bit mono, extensible", {1, 24, 22050, false, L::Extensible}},
        {"24-bit stereo, extensible", {2, 24, 44100, false, L::Extensible}},
        {"24-bit mono, plain tag", {1, 24, 22050}},
        {"32-bit float mono", {1, 32, 22050, true, L::Float}},
        {"32-bit float stereo, extensible", {2, 32, 48000, true, L::Extensible}},
        {"16-bit mono, unknown sizes", {1, 16, 22050, false, L::Pcm, L::Unknown}},
        {"16-bit mono streamed by sox", {1, 16, 22050, false, L::Pcm, L::Streamed}},
        {"24-bit stereo streamed by sox", {2, 24, 22050, false, L::Extensible, L::Streamed}},
    };
    const std::string file = temp_path("layout.wav");
    TempFiles.push_back(file);
    const Wave plain = record_effect("Snd1.wav", record_to("plain.wav"));
    const size_t plainSpan = sounding_span(plain, 200);
    ASSERT_GT(plainSpan, 0u);
    for (const Layout &layout : layouts) {
        SCOPED_TRACE(layout.Name);
        const std::vector<unsigned char> bytes = wave_file(layout.File, source.Samples);
        std::ofstream(file, std::ios::binary).write((const char *)bytes.data(), bytes.size());
        const Wave out = record_effect(file, record_to("layout_out.wav"));
        EXPECT_GT(channel_level(out, 0).Peak, 1000);
        EXPECT_NEAR(double(sounding_span(out, 200)), double(plainSpan), plainSpan * 0.05);
    }
}

// The player's volumes scale what the layer plays: the music and the
// effects each by their own, at once, the effects that sound included,
// while every call keeps its result.
TEST_F(MidasTest, TheVolumesScaleTheMusicAndTheEffects)
{
    // Records the looping music or a looping effect for `updates`, at
    // volumes `first`, then at volumes `then` for as long again; returns
    // the left channel's level in the two halves.
    struct Volumes {
        // Percentages: 100 is full volume and 0 is silence.
        unsigned Music, Effects;
    };
    // The second pair of volumes is set between two mixes with the sound still running, so the
    // second half of the recording shows whether a change reaches what already plays.
    auto record = [this](bool music, Volumes first, Volumes then) {
        const std::string path = record_to("volume.wav");
        MIDASmodule module = start_like_game();
        EXPECT_NE(module, nullptr);
        EXPECT_EQ(MIDASsetVolumes(first.Music, first.Effects), 1);
        // The 1 makes the effect loop. Played once, it could end before the second half and pass
        // for silence.
        MIDASsample sample = MIDASloadWaveSample("Snd1.wav", 1);
        if (music) {
            EXPECT_NE(MIDASplayModule(module, 1), 0u);
        } else {
            EXPECT_NE(MIDASplaySample(sample, MIDAS_CHANNEL_AUTO, 0, 22050, 64, 0), 0u);
        }
        mix(12);
        EXPECT_EQ(MIDASsetVolumes(then.Music, then.Effects), 1);
        mix(12);
        MIDASclose();
        const Wave out = read_wave(path);
        // The copies carry over the channels and the rate; their samples are replaced just below.
        Wave half[2] = {out, out};
        // Leaves out the first sixth of each half, so that neither the start nor the change of
        // volume blurs the level: of 24 equal buffers each half has 12, and 2 of them are skipped.
        // The factor 2 in the offsets stands for the two channels.
        const size_t frames = out.frames() / 2, skip = frames / 6;
        half[0].Samples.assign(out.Samples.begin() + skip * 2, out.Samples.begin() + frames * 2);
        half[1].Samples.assign(out.Samples.begin() + (frames + skip) * 2, out.Samples.end());
        return std::pair<double, double>(channel_level(half[0], 0).Rms,
                                         channel_level(half[1], 0).Rms);
    };
    for (bool music : {true, false}) {
        SCOPED_TRACE(music ? "music" : "an effect");
        const auto full = record(music, {100, 100}, {100, 100});
        // The later checks divide by this level, so it has to be well above silence.
        ASSERT_GT(full.first, 100.0);
        // The other's volume leaves it alone; its own scales it, at once.
        const auto other = record(music, music ? Volumes{100, 0} : Volumes{0, 100}, {100, 100});
        // Only the first half counts here, the one with the other kind of sound at volume 0.
        EXPECT_NEAR(other.first / full.first, 1.0, 0.05);
        // One recording covers two steps: its first half plays at 50 and its second at 0.
        const auto half = record(music, music ? Volumes{50, 100} : Volumes{100, 50},
                                 music ? Volumes{0, 100} : Volumes{100, 0});
        EXPECT_NEAR(half.first / full.first, 0.5, 0.05);
        EXPECT_LT(half.second, 1.0) << "silenced while it sounds";
        // Started at volume 0, the sound must still run unheard, or there would be nothing to hear
        // once the volume goes up.
        const auto back = record(music, {0, 0}, {100, 100});
        EXPECT_LT(back.first, 1.0);
        EXPECT_NEAR(back.second / full.second, 1.0, 0.1) << "back to full while it sounds";
    }
}

TEST_F(MidasTest, MissingOrWrongFilesFailWithAMessage)
{
    ASSERT_NE(start_like_game(), nullptr);
    struct LoadCase {
        const char *Name;
        bool Loaded;
    };
    const LoadCase cases[] = {
        {"module from a missing file", MIDASloadModule("no_such_file.mod") != nullptr},
        {"module from a WAV file", MIDASloadModule("Snd1.wav") != nullptr},
        {"sample from a missing file", MIDASloadWaveSample("no_such_file.wav", 0) != 0},
        {"sample from a module file", MIDASloadWaveSample("testmod.mod", 0) != 0},
    };
    for (const LoadCase &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_FALSE(c.Loaded);
    }
    // The message names the file whose load failed.
    EXPECT_EQ(MIDASloadModule("no_such_file.mod"), nullptr);
    std::string missing = MIDASgetErrorMessage(MIDASgetLastError());
    EXPECT_EQ(missing, std::string("no_such_file.mod: ") + MikMod_strerror(MMERR_OPENING_FILE));
    EXPECT_EQ(MIDASloadWaveSample("no_such_file.wav", 0), 0u);
    EXPECT_EQ(MIDASgetErrorMessage(MIDASgetLastError()),
              std::string("no_such_file.wav: ") + MikMod_strerror(MMERR_OPENING_FILE));
    // A file that SDL's WAV reader refuses is named with its reason.
    EXPECT_EQ(MIDASloadWaveSample("testmod.mod", 0), 0u);
    const std::string refused = MIDASgetErrorMessage(MIDASgetLastError());
    const std::string named = "testmod.mod: Not a sound the game can play: ";
    EXPECT_EQ(refused.rfind(named, 0), 0u) << refused;
    EXPECT_GT(refused.size(), named.size() + 3) << "SDL's reason is given";
    // A WAV without a frame of sound, or no bytes at all, holds no sound.
    const std::string empty = temp_path("empty.wav");
    TempFiles.push_back(empty);
    for (const std::vector<unsigned char> &bytes :
         {std::vector<unsigned char>(), wave_file(WaveLayout(), {})}) {
        std::ofstream(empty, std::ios::binary).write((const char *)bytes.data(), bytes.size());
        EXPECT_EQ(MIDASloadWaveSample(empty.c_str(), 0), 0u);
        EXPECT_EQ(MIDASgetErrorMessage(MIDASgetLastError()),
                  empty + ": The sound file holds no sound");
    }
    EXPECT_EQ(MIDASloadModule("Snd1.wav"), nullptr);
    EXPECT_EQ(std::string(MIDASgetErrorMessage(MIDASgetLastError())).rfind("Snd1.wav: ", 0), 0u);
    EXPECT_EQ(MIDASplaySample(12345, MIDAS_CHANNEL_AUTO, 0, 22050, 64, 0), 0u);
    EXPECT_EQ(MIDASstopModule(12345), 0);
    ASSERT_EQ(MIDASclose(), 1);

    MIDASforceDriver("no_such_driver", "");
    EXPECT_EQ(MIDASinit(), 0);
    EXPECT_STRNE(MIDASgetErrorMessage(MIDASgetLastError()), "");
    EXPECT_EQ(MIDASclose(), 1);
}

// Plays five effects on four voices. The mixer is not fed in between, so the fifth has to take
// over a voice that is still in use.
TEST_F(MidasTest, EffectsTakeTheFourEffectVoicesInTurn)
{
    ASSERT_NE(start_like_game(), nullptr);
    MIDASsample sample = MIDASloadWaveSample("Snd3.wav", 0);
    ASSERT_NE(sample, 0u);
    MIDASsamplePlayHandle handles[5];
    int voices[5];
    for (int i = 0; i < 5; i++) {
        handles[i] = MIDASplaySample(sample, MIDAS_CHANNEL_AUTO, 0, 22050, 64, 0);
        ASSERT_NE(handles[i], 0u);
        voices[i] = MIDASeffectVoice(handles[i]);
        ASSERT_GE(voices[i], 0);
        // Handles differ even where the voice is the same, which is how an old handle can be told
        // from the one that replaced it.
        for (int j = 0; j < i; j++) EXPECT_NE(handles[i], handles[j]);
    }
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < i; j++) EXPECT_NE(voices[i], voices[j]) << i << " " << j;
    // The turn comes round to the first voice, and its former handle then has no voice, shown by
    // -1; the other four keep theirs.
    EXPECT_EQ(voices[4], voices[0]);
    EXPECT_EQ(MIDASeffectVoice(handles[0]), -1);
    for (int i = 1; i < 5; i++) EXPECT_EQ(MIDASeffectVoice(handles[i]), voices[i]);
}

TEST_F(MidasTest, StopThenPlayRestartsTheModuleFromItsBeginning)
{
    record_to("restart.wav");
    MIDASstartup();
    ASSERT_EQ(MIDASinit(), 1);
    ASSERT_EQ(MIDASopenChannels(9), 1);
    MIDASmodule module = MIDASloadModule("testmod.mod");
    ASSERT_NE(module, nullptr);
    // The layer's module handle is libmikmod's own MODULE, so the test can read the song position
    // directly.
    const MODULE *mod = static_cast<const MODULE *>(module);
    ASSERT_EQ(MIDASallocAutoEffectChannels(4), 1);
    MIDASmodulePlayHandle music = MIDASplayModule(module, 1);
    ASSERT_NE(music, 0u);
    // No timer runs here, so the mixer is fed directly.
    for (int i = 0; i < 400 && mod->sngpos == 0; i++) MikMod_Update();
    // Playback has to leave position 0 first; otherwise a restart could not be told from going on.
    if (mod->sngpos == 0) GTEST_SKIP() << "the module has a single position";
    EXPECT_EQ(MIDASstopModule(music), 1);
    EXPECT_FALSE(Player_Active());
    music = MIDASplayModule(module, 1);
    EXPECT_NE(music, 0u);
    // Checked before any further update, so the position was set back by the play call itself.
    EXPECT_EQ(mod->sngpos, 0);
    EXPECT_TRUE(Player_Active());
}

// Waits `frames` times for a frame as the game does (the flag set by the
// timer's callback, cleared after each frame); returns the seconds taken.
double wait_frames(int frames)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; i++) {
        timer_wait(Frame);
        Frame = 0;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void count_and_set_frame()
{
    count_tick();
    set_frame();
}

TEST_F(MidasTest, TheTimerTicksOnceAFrameAtTheRefreshRate)
{
    struct RateCase {
        unsigned Rate;
        int Sync;
        int PerSecond;
    };
    const RateCase cases[] = {{120000, 1, 70}, {120000, 0, 120}, {35000, 0, 35}};
    const int frames = 20;
    for (const RateCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Rate << " mHz, sync " << c.Sync);
        MIDASstartup();
        ASSERT_EQ(MIDASinit(), 1);
        ASSERT_EQ(MIDASsetTimerCallbacks(c.Rate, c.Sync, count_and_set_frame, nullptr, nullptr), 1);
        TimerTicks = 0;
        Frame = 0;
        const unsigned long wakeups = timer_wakeups();
        const double seconds = wait_frames(frames);
        // One tick and at most one wake-up a frame, and never more often than the rate.
        EXPECT_EQ(TimerTicks.load(), frames);
        EXPECT_LE(timer_wakeups() - wakeups, unsigned(frames));
        EXPECT_GE(seconds, (frames - 1) / double(c.PerSecond));
        ASSERT_EQ(MIDASclose(), 1);
        // Stopped, the timer ticks no more: only another thread's flag ends a wait.
        std::thread setter(set_frame);
        timer_wait(Frame);
        setter.join();
        EXPECT_EQ(TimerTicks.load(), frames) << "the timer still ticks after MIDASclose";
        Frame = 0;
    }
    EXPECT_EQ(MIDASsetTimerCallbacks(0, 0, count_tick, nullptr, nullptr), 0);
}

TEST_F(MidasTest, ALateFrameTicksAtOnceAndARestWaitsForTheGrid)
{
    MIDASstartup();
    ASSERT_EQ(MIDASinit(), 1);
    ASSERT_EQ(MIDASsetTimerCallbacks(120000, 1, count_and_set_frame, nullptr, nullptr), 1);
    const auto period = std::chrono::microseconds(1000000 / 70);
    wait_frames(2);
    // Nobody waits: the timer does nothing at all meanwhile.
    TimerTicks = 0;
    unsigned long wakeups = timer_wakeups();
    std::this_thread::sleep_for(period * 3);
    EXPECT_EQ(TimerTicks.load(), 0);
    EXPECT_EQ(timer_wakeups(), wakeups);
    // A wait two periods after its deadline gets its tick without a sleep
    // (unless the machine held the test up past the timer's lag limit).
    wait_frames(1);
    const auto late = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(period * 2);
    wakeups = timer_wakeups();
    wait_frames(1);
    if (std::chrono::steady_clock::now() - late < period * 5) {
        EXPECT_EQ(timer_wakeups(), wakeups) << "a late frame slept";
    }
    // After a rest the next tick is slept to.
    std::this_thread::sleep_for(period * 10);
    wakeups = timer_wakeups();
    wait_frames(1);
    EXPECT_EQ(timer_wakeups(), wakeups + 1);
}

// SDL's audio driver named by the environment for as long as it lives,
// with the disk driver's file when one is given.
class SdlAudioDriver {
public:
    SdlAudioDriver(const char *driver, const std::string &file = "")
    {
        keep("SDL_AUDIODRIVER", driver);
        keep("SDL_DISKAUDIOFILE", file.empty() ? nullptr : file.c_str());
    }
    ~SdlAudioDriver()
    {
        for (auto &saved : Saved)
            if (saved.second.first)
                setenv(saved.first.c_str(), saved.second.second.c_str(), 1);
            else
                unsetenv(saved.first.c_str());
    }

private:
    void keep(const char *name, const char *value)
    {
        const char *old = getenv(name);
        Saved.push_back({name, {old != nullptr, old ? old : ""}});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> Saved;
};

// True once `count` has grown by `amount` within 20 s (SDL's audio thread
// runs at the pace of the sound; a loaded machine may hold it up).
template <typename Count> bool grows_by(Count count, unsigned long amount)
{
    const unsigned long start = count();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (count() < start + amount && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return count() >= start + amount;
}

unsigned long file_size(const std::string &path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// The largest sample value in bytes [from, to) of a raw 16-bit file.
int raw_peak(const std::string &path, unsigned long from, unsigned long to)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg(from & ~1ul);
    std::vector<char> bytes(to > from ? to - from : 0);
    in.read(bytes.data(), bytes.size());
    int peak = 0;
    for (size_t i = 0; i + 1 < size_t(in.gcount()); i += 2)
        peak = std::max(peak, std::abs(int(int16_t(le((const unsigned char *)&bytes[i], 2)))));
    return peak;
}

TEST_F(MidasTest, SdlOutputMixesOnItsOwnThreadAndNothingWhileHeldOrMuted)
{
    const std::string raw = temp_path("device.raw");
    TempFiles.push_back(raw);
    SdlAudioDriver disk("disk", raw);
    MIDASforceDriver("sdlmix", "");
    MIDASmodule module = start_like_game();
    ASSERT_NE(module, nullptr) << MIDASgetErrorMessage(MIDASgetLastError());
    auto mixed = [] { return MIDASmixedFrames(); };
    auto written = [&raw] { return file_size(raw); };
    // Nothing sounds yet: the device gets silence and nothing is mixed.
    const unsigned long idle = mixed();
    ASSERT_TRUE(grows_by(written, 4 * 4096));
    EXPECT_EQ(mixed(), idle);

    // Nobody feeds the mixer here: SDL's thread does.
    const MIDASmodulePlayHandle music = MIDASplayModule(module, 1);
    ASSERT_NE(music, 0u);
    ASSERT_TRUE(grows_by(mixed, 44100 / 2)) << "the music is not mixed";
    EXPECT_GT(raw_peak(raw, 0, written()), 1000) << "the music written is silent";

    struct Hold {
        const char *Name;
        void (*On)(MIDASmodulePlayHandle);
        void (*Off)(MIDASmodulePlayHandle);
    };
    const Hold holds[] = {
        {"paused", [](MIDASmodulePlayHandle h) { MIDASpauseModule(h); },
         [](MIDASmodulePlayHandle h) { MIDASresumeModule(h); }},
        {"muted", [](MIDASmodulePlayHandle) { MIDASsetVolumes(0, 0); },
         [](MIDASmodulePlayHandle) { MIDASsetVolumes(100, 100); }},
    };
    for (const Hold &hold : holds) {
        SCOPED_TRACE(hold.Name);
        hold.On(music);
        // The buffer mixed last before the hold may still be on its way to the file.
        const unsigned long held = mixed(), from = written() + 2 * 8192;
        ASSERT_TRUE(grows_by(written, 2 * 8192 + 4 * 4096));
        EXPECT_EQ(mixed(), held) << "mixed while " << hold.Name;
        EXPECT_EQ(raw_peak(raw, from, written()), 0) << "sound while " << hold.Name;
        hold.Off(music);
        EXPECT_TRUE(grows_by(mixed, 4096)) << "not mixed again";
    }
}

TEST_F(MidasTest, SessionsOnSdlOutputStartAndCloseWhileItMixes)
{
    SdlAudioDriver dummy("dummy");
    MIDASforceDriver("sdlmix", "");
    for (int i = 0; i < 20; i++) {
        SCOPED_TRACE(i);
        MIDASmodule module = start_like_game();
        ASSERT_NE(module, nullptr) << MIDASgetErrorMessage(MIDASgetLastError());
        MIDASsample sample = MIDASloadWaveSample("Snd1.wav", 0);
        ASSERT_NE(sample, 0u);
        const MIDASmodulePlayHandle music = MIDASplayModule(module, 1);
        ASSERT_NE(music, 0u);
        ASSERT_NE(MIDASplaySample(sample, MIDAS_CHANNEL_AUTO, 0, 22050, 64, 0), 0u);
        ASSERT_TRUE(grows_by([] { return MIDASmixedFrames(); }, 1));
        // The game's calls while SDL's thread mixes, then the close.
        EXPECT_EQ(MIDASpauseModule(music), 1);
        EXPECT_EQ(MIDASresumeModule(music), 1);
        EXPECT_EQ(MIDASsetVolumes(50, 50), 1);
        EXPECT_EQ(MIDASfreeSample(sample), 1);
        if (i % 2) { EXPECT_EQ(MIDASstopModule(music), 1); }
        EXPECT_EQ(MIDASclose(), 1);
    }
}

TEST_F(MidasTest, SdlOutputOpenedBesideTheStartUpPlaysWhatStartedBeforeOrAfter)
{
    SdlAudioDriver dummy("dummy");
    MIDASforceDriver(nullptr, nullptr);
    struct Case {
        const char *Name;
        bool WaitBeforePlay;
        bool CloseAtOnce;
    };
    const Case cases[] = {
        {"played while the device opens", false, false},
        {"played once it is open", true, false},
        {"closed while it opens", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        MIDASstartup();
        ASSERT_EQ(MIDASinit(), 1) << MIDASgetErrorMessage(MIDASgetLastError());
        if (c.CloseAtOnce) {
            EXPECT_EQ(MIDASclose(), 1);
            continue;
        }
        ASSERT_EQ(MIDASopenChannels(9), 1);
        MIDASmodule module = MIDASloadModule("testmod.mod");
        ASSERT_NE(module, nullptr);
        ASSERT_EQ(MIDASallocAutoEffectChannels(4), 1);
        if (c.WaitBeforePlay) MIDASwaitForDevice();
        ASSERT_NE(MIDASplayModule(module, 1), 0u);
        // SDL's thread mixes once the device is there, with nobody asking it to.
        EXPECT_TRUE(grows_by([] { return MIDASmixedFrames(); }, 44100 / 4)) << "nothing mixed";
        EXPECT_EQ(MIDASclose(), 1);
    }
}

// Runs a whole session with fds 1 and 2 pointing at a file; returns what was written.
std::string console_output_of_sessions(int sessions, bool *allStarted)
{
    std::string path = temp_path("console.txt");
    // Empties the buffers first, so that text printed earlier goes to the real console and not
    // into the capture.
    fflush(stdout);
    fflush(stderr);
    // The redirection works on the descriptors themselves, so it also catches what libraries write
    // past stdout and stderr. The copies are needed to put the console back.
    int savedOut = dup(1), savedErr = dup(2);
    int capture = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(capture, 1);
    dup2(capture, 2);
    // Descriptors 1 and 2 keep the file open on their own.
    close(capture);
    *allStarted = true;
    // More than one session shows that the layer can start again after a close. A failure in any
    // of them clears *allStarted, and the loop goes on so that the console is restored in any
    // case.
    for (int i = 0; i < sessions; i++) {
        MIDASmodule module = start_like_game();
        MIDASsample sample = MIDASloadWaveSample("Snd1.wav", 0);
        MIDASmodulePlayHandle music = module ? MIDASplayModule(module, 1) : 0;
        MIDASsamplePlayHandle effect =
            sample ? MIDASplaySample(sample, MIDAS_CHANNEL_AUTO, 0, 22050, 64, 0) : 0;
        *allStarted = *allStarted && module && sample && music && effect;
        mix(14);
        MIDASstopModule(music);
        MIDASfreeModule(module);
        *allStarted = *allStarted && MIDASclose() == 1;
        MIDASfreeSample(sample);
    }
    // Flushed before the descriptors go back, or buffered output would reach the console and be
    // missing from the text.
    fflush(stdout);
    fflush(stderr);
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    close(savedOut);
    close(savedErr);
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return text;
}

TEST_F(MidasTest, WithoutASoundCardSessionsRunSilentlyOnTheConsole)
{
    // Takes back the driver that SetUp forced, so that the layer looks for a device itself.
    MIDASforceDriver(nullptr, nullptr);
    bool allStarted = false;
    std::string printed = console_output_of_sessions(2, &allStarted);
    EXPECT_TRUE(allStarted) << MIDASgetErrorMessage(MIDASgetLastError());
    // Nothing of the audio stack's probing; a session on the silent device
    // says so in one line.
    const std::string silent = "No sound device could be opened: the game runs without sound.\n";
    // Either a device opened in both sessions and nothing was printed, or neither found one and
    // each said so once.
    EXPECT_TRUE(printed == "" || printed == silent + silent) << printed;
}

TEST_F(MidasTest, ADeviceWhoseProbingAbortsFallsBackToTheSilentOne)
{
    MIDASforceDriver(nullptr, nullptr);
    const char *old = getenv("SDL_AUDIODRIVER");
    // Copied, because setenv may invalidate what getenv returned. After that the pointer only
    // tells whether the variable was set, which an empty string could not.
    std::string saved = old ? old : "";
    for (const char *driver : {"pulseaudio", "no_such_driver"}) {
        SCOPED_TRACE(driver);
        // Set before the session starts, since SDL reads the variable when it opens its audio.
        setenv("SDL_AUDIODRIVER", driver, 1);
        bool allStarted = false;
        std::string printed = console_output_of_sessions(1, &allStarted);
        EXPECT_TRUE(allStarted) << MIDASgetErrorMessage(MIDASgetLastError());
        EXPECT_TRUE(printed == "" ||
                    printed == "No sound device could be opened: the game runs without sound.\n")
            << printed;
    }
    // A variable that was not set is removed again rather than left empty, so later tests see the
    // environment as it was.
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

// Records the module played for 120 mixer updates, held by a pause for
// `held` updates after the first 60; returns the recording.
Wave record_with_pause(const std::string &path, int held)
{
    // Starts the session by hand and leaves its results unchecked; a failed start shows in the
    // caller, which requires frames and a loud peak.
    MIDASstartup();
    MIDASinit();
    MIDASopenChannels(9);
    MIDASmodule module = MIDASloadModule("testmod.mod");
    MIDASallocAutoEffectChannels(4);
    MIDASmodulePlayHandle music = MIDASplayModule(module, 1);
    const MODULE *mod = static_cast<const MODULE *>(module);
    // No timer runs here, so the mixer is fed directly.
    for (int i = 0; i < 60; i++) MikMod_Update();
    if (held) {
        // The refused call must not hold the music either, but the proof of the pause comes from
        // the right handle on the next line.
        EXPECT_EQ(MIDASpauseModule(music + 1), 0) << "a wrong handle";
        EXPECT_EQ(MIDASpauseModule(music), 1);
        // The position in the song and the row in the pattern together tell where the music
        // stands; neither may move while the mixer is fed during the pause.
        const int pos = mod->sngpos, row = mod->patpos;
        for (int i = 0; i < held; i++) MikMod_Update();
        EXPECT_EQ(mod->sngpos, pos);
        EXPECT_EQ(mod->patpos, row);
        EXPECT_EQ(MIDASresumeModule(music), 1);
    }
    for (int i = 0; i < 60; i++) MikMod_Update();
    MIDASclose();
    return read_wave(path);
}

// Both recordings hold 60 + 60 updates of music. The 40 updates fed during the pause must add no
// frames, not even silent ones, for the samples to come out equal.
TEST_F(MidasTest, APausedModuleGoesOnWhereItStood)
{
    Wave plain = record_with_pause(record_to("plain.wav"), 0);
    Wave paused = record_with_pause(record_to("paused.wav"), 40);
    ASSERT_GT(plain.frames(), 0u);
    EXPECT_GT(channel_level(plain, 0).Peak, 1000);
    EXPECT_TRUE(plain.Samples == paused.Samples)
        << "the pause left out nothing and added nothing: " << plain.frames() << " frames, "
        << paused.frames() << " with the pause";
}

} // namespace
