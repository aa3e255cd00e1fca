// 8-bit images, the palette source and the PCX writer.
#include "image.h"

#include "textfile.h"

#include <fstream>
#include <stdexcept>

// Returns the image flipped left to right.
Image mirror_image(const Image &source)
{
    Image out(source.width, source.height);
    for (int y = 0; y < source.height; y++)
        for (int x = 0; x < source.width; x++) out.at(source.width - 1 - x, y) = source.at(x, y);
    return out;
}

// Reads the palette text: lines of "index R G B"; every index 0..255 must appear.
Palette load_palette(const std::string &path)
{
    SourceFile file = read_source(path);
    Palette palette{};
    std::array<bool, 256> seen{};
    for (const SourceLine &line : file.lines) {
        std::vector<std::string> words = split_words(line.text);
        if (words.empty()) continue;
        if (words.size() != 4) source_error(file, line.number, "expected: index R G B");
        int index = parse_int(file, line.number, words[0]);
        if (index < 0 || index > 255) source_error(file, line.number, "index out of 0..255");
        int rgb[3];
        for (int c = 0; c < 3; c++) {
            rgb[c] = parse_int(file, line.number, words[1 + c]);
            if (rgb[c] < 0 || rgb[c] > 255)
                source_error(file, line.number, "component out of 0..255");
        }
        palette[index] = {uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2])};
        seen[index] = true;
    }
    for (int i = 0; i < 256; i++)
        if (!seen[i])
            throw std::runtime_error(path + ": palette index " + std::to_string(i) + " missing");
    return palette;
}

// Appends a 16-bit little-endian value.
static void put16(std::vector<uint8_t> &out, int value)
{
    out.push_back(uint8_t(value & 0xff));
    out.push_back(uint8_t((value >> 8) & 0xff));
}

// Appends one scan line, padded to bytes_per_line, in PCX run-length code.
static void put_rle_line(std::vector<uint8_t> &out, const std::vector<uint8_t> &line)
{
    size_t i = 0;
    while (i < line.size()) {
        uint8_t value = line[i];
        size_t run = 1;
        while (i + run < line.size() && line[i + run] == value && run < 63) run++;
        if (run > 1 || value >= 0xc0) out.push_back(uint8_t(0xc0 | run));
        out.push_back(value);
        i += run;
    }
}

// Writes an 8-bit, run-length encoded PCX file carrying the palette.
void write_pcx(const std::string &path, const Image &image, const Palette &palette)
{
    int bytes_per_line = image.width + (image.width & 1);
    std::vector<uint8_t> out;
    out.push_back(10); // manufacturer
    out.push_back(5);  // version 3.0 and later: 256-colour palette at the end
    out.push_back(1);  // run-length encoding
    out.push_back(8);  // bits per pixel and plane
    put16(out, 0);
    put16(out, 0);
    put16(out, image.width - 1);
    put16(out, image.height - 1);
    put16(out, 72);
    put16(out, 72);
    out.resize(out.size() + 48, 0); // 16-colour palette, unused
    out.push_back(0);
    out.push_back(1); // planes
    put16(out, bytes_per_line);
    put16(out, 1); // colour palette
    out.resize(128, 0);
    for (int y = 0; y < image.height; y++) {
        std::vector<uint8_t> line(bytes_per_line, 0);
        for (int x = 0; x < image.width; x++) line[x] = image.at(x, y);
        put_rle_line(out, line);
    }
    out.push_back(12);
    for (const Colour &c : palette) {
        out.push_back(c.r);
        out.push_back(c.g);
        out.push_back(c.b);
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char *>(out.data()), std::streamsize(out.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}
