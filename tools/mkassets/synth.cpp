// Tone generators shared by the sound effects and the music's instruments.
#include "synth.h"

#include <cmath>
#include <numbers>

// Looks up a wave by its name in the sources; returns false for an unknown name.
bool wave_from_name(const std::string &name, Wave &wave)
{
    if (name == "square")
        wave = Wave::Square;
    else if (name == "saw")
        wave = Wave::Saw;
    else if (name == "triangle")
        wave = Wave::Triangle;
    else if (name == "sine")
        wave = Wave::Sine;
    else if (name == "noise")
        wave = Wave::Noise;
    else
        return false;
    return true;
}

// Steps the generator and returns its next value in -1..1.
double Noise::next()
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return double(state) / 2147483648.0 - 1.0;
}

// The value, in -1..1, of a periodic wave at phase 0..1 (duty is the high part of a square).
double wave_value(Wave wave, double phase, double duty)
{
    phase -= std::floor(phase);
    switch (wave) {
    case Wave::Square: return phase < duty ? 1.0 : -1.0;
    case Wave::Saw: return 2.0 * phase - 1.0;
    case Wave::Triangle: return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case Wave::Sine: return std::sin(2.0 * std::numbers::pi * phase);
    case Wave::Noise: return 0.0;
    }
    return 0.0;
}
