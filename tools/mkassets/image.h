// 8-bit images and the palette they are drawn with.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One palette entry, 0..255 per component.
struct Colour {
    uint8_t r, g, b;
};

using Palette = std::array<Colour, 256>;

// A width x height grid of palette indices, row by row.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    Image() = default;
    Image(int w, int h, uint8_t fill = 0) : width(w), height(h), pixels(size_t(w) * h, fill) {}
    uint8_t &at(int x, int y) { return pixels[size_t(y) * width + x]; }
    uint8_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Returns the image flipped left to right.
Image mirror_image(const Image &source);

// Reads the palette text: lines of "index R G B"; every index 0..255 must appear.
Palette load_palette(const std::string &path);

// Writes an 8-bit, run-length encoded PCX file carrying the palette.
void write_pcx(const std::string &path, const Image &image, const Palette &palette);
