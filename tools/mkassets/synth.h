// Tone generators shared by the sound effects and the music's instruments.
#pragma once

#include <cstdint>
#include <string>

// The shapes a tone can have.
enum class Wave { Square, Saw, Triangle, Sine, Noise };

// Looks up a wave by its name in the sources; returns false for an unknown name.
bool wave_from_name(const std::string &name, Wave &wave);

// A source of repeatable white noise in -1..1.
struct Noise {
    uint32_t state = 0x12345678u;
    double next();
};

// The value, in -1..1, of a periodic wave at phase 0..1 (duty is the high part of a square).
double wave_value(Wave wave, double phase, double duty);
