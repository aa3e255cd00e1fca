// 8-bit images, the palette source and the PCX writer.
#include "image.h"

#include "textfile.h"

#include <allegro.h>

#include <cerrno>
#include <cstdlib>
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

// Writes an 8-bit, run-length encoded PCX file carrying the palette, through
// Allegro's own writer (the palette as Allegro keeps it, 0..63 a component,
// which is what the game reads back).
void write_pcx(const std::string &path, const Image &image, const Palette &palette)
{
    static const int started = install_allegro(SYSTEM_NONE, &errno, atexit) == 0;
    if (!started) throw std::runtime_error("cannot start Allegro to write " + path);
    BITMAP *bitmap = create_bitmap_ex(8, image.width, image.height);
    if (!bitmap) throw std::runtime_error("no memory for " + path);
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++) bitmap->line[y][x] = image.at(x, y);
    PALETTE pal;
    for (int i = 0; i < 256; i++)
        pal[i] = RGB{uint8_t(palette[i].r >> 2), uint8_t(palette[i].g >> 2),
                     uint8_t(palette[i].b >> 2), 0};
    const int failed = save_pcx(path.c_str(), bitmap, pal);
    destroy_bitmap(bitmap);
    if (failed) throw std::runtime_error("cannot write " + path);
}
