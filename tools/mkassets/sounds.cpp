// The sound effects, synthesised from assets/sounds/effects.txt.
#include "sounds.h"

#include "synth.h"
#include "textfile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

// One tone of an effect.
struct Tone {
    Wave wave;
    // Start and length are in seconds, f0 and f1 in Hz; duty matters only to a square wave.
    double start, length, f0, f1, v0, v1, duty;
};

// One effect: its file name and the tones mixed into it.
struct Effect {
    std::string name;
    std::vector<Tone> tones;
};

// Adds one tone into the mix, with a short fade at both ends against clicks.
void mix_tone(std::vector<double> &mix, const Tone &tone, int rate)
{
    int first = int(tone.start * rate);
    int count = int(tone.length * rate);
    // The mix grows to the end of the latest tone, and new samples start at silence, so tones may
    // overlap or leave gaps.
    if (first + count > int(mix.size())) mix.resize(size_t(first + count), 0.0);
    // Each tone starts its own generator from the same seed, so repeated runs give identical
    // noise.
    Noise noise;
    double phase = 0, held = 0;
    // The fade lasts about 2 ms, 44 samples at 22050 Hz; the minimum of 1 keeps the divisions
    // below valid at very low rates.
    int ramp = std::max(1, rate / 500);
    for (int i = 0; i < count; i++) {
        double t = double(i) / count;
        // The pitch slides by equal ratios, not equal steps: from 220 to 880 Hz it is at 440
        // halfway. Both ends must be positive, which read_tone checks.
        double freq = tone.f0 * std::pow(tone.f1 / tone.f0, t);
        double step = freq / rate;
        double value;
        if (tone.wave == Wave::Noise) {
            // A new random value is drawn when the phase passes a whole number, at 2205 Hz about
            // every 10 samples at rate 22050. Until the first crossing the tone is silent.
            if (std::floor(phase + step) > std::floor(phase)) held = noise.next();
            value = held;
        } else {
            value = wave_value(tone.wave, phase, tone.duty);
        }
        // Summing the steps keeps the wave continuous while its frequency changes.
        phase += step;
        double edge = std::min({1.0, double(i) / ramp, double(count - i) / ramp});
        mix[size_t(first + i)] += value * (tone.v0 + (tone.v1 - tone.v0) * t) * edge;
    }
}

// Appends a little-endian value of the given byte count.
void put_le(std::vector<uint8_t> &out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; i++) out.push_back(uint8_t(value >> (8 * i)));
}

// Writes the mix as a 16-bit mono PCM WAV file.
void write_wav(const std::string &path, const std::vector<double> &mix, int rate)
{
    std::vector<uint8_t> out;
    uint32_t data_size = uint32_t(mix.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte prefix: 44 header bytes less 8 is 36.
    put_le(out, 36 + data_size, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put_le(out, 16, 4);
    put_le(out, 1, 2); // PCM
    put_le(out, 1, 2); // mono
    put_le(out, uint32_t(rate), 4);
    put_le(out, uint32_t(rate * 2), 4);
    put_le(out, 2, 2);
    put_le(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put_le(out, data_size, 4);
    // Overlapping tones can add up past 1, so clamping comes before scaling; otherwise the 16-bit
    // value could wrap. A sample of -0.5 becomes -16000, stored as bytes 80 C1.
    for (double v : mix)
        put_le(out, uint32_t(int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32000))), 2);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char *>(out.data()), std::streamsize(out.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}

// Reads a "tone" line into a tone.
Tone read_tone(const SourceFile &file, int line, const std::vector<std::string> &words)
{
    if (words.size() != 8 && words.size() != 9)
        source_error(file, line, "expected: tone WAVE START LEN F0 F1 V0 V1 [DUTY]");
    Tone tone{};
    if (!wave_from_name(words[1], tone.wave)) source_error(file, line, "unknown wave " + words[1]);
    // The order here must match words 2 to 7 of the line.
    double *fields[] = {&tone.start, &tone.length, &tone.f0, &tone.f1, &tone.v0, &tone.v1};
    for (int i = 0; i < 6; i++) *fields[i] = parse_real(file, line, words[2 + i]);
    tone.duty = words.size() == 9 ? parse_real(file, line, words[8]) : 0.5;
    if (tone.length <= 0 || tone.f0 <= 0 || tone.f1 <= 0) source_error(file, line, "bad tone");
    return tone;
}

} // namespace

// Writes every effect the source describes into out_dir, as 16-bit mono WAV files.
void write_sound_effects(const std::string &source, const std::string &out_dir)
{
    SourceFile file = read_source(source);
    int rate = 22050;
    std::vector<Effect> effects;
    for (const SourceLine &line : file.lines) {
        std::vector<std::string> words = split_words(line.text);
        if (words.empty()) continue;
        if (words[0] == "rate" && words.size() == 2)
            rate = parse_int(file, line.number, words[1]);
        else if (words[0] == "sound" && words.size() == 2)
            effects.push_back({words[1], {}});
        else if (words[0] == "tone" && !effects.empty())
            effects.back().tones.push_back(read_tone(file, line.number, words));
        else
            source_error(file, line.number, "expected: rate, sound or tone");
    }
    // Mixing waits until the whole source is read, so the last rate line governs every effect and
    // a bad line stops the run before any file is written.
    for (const Effect &effect : effects) {
        std::vector<double> mix;
        for (const Tone &tone : effect.tones) mix_tone(mix, tone, rate);
        write_wav(out_dir + "/" + effect.name, mix, rate);
    }
}
