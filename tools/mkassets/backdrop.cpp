// The backdrop, drawn from a short description in assets/backdrop.txt.
#include "backdrop.h"

#include "textfile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The 4x4 ordered-dither thresholds, 0..15.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Picks the ramp entry for position t (0..1) between first and last, dithered at x, y.
uint8_t ramp_at(int first, int last, double t, int x, int y)
{
    t = std::clamp(t, 0.0, 1.0);
    int steps = std::abs(last - first);
    double pos = t * steps;
    int base = int(pos);
    double frac = pos - base;
    if (frac * 16 > kBayer[y & 3][x & 3] + 0.5 && base < steps) base++;
    return uint8_t(first + (last > first ? base : -base));
}

// Fills rows top..bottom with a dithered vertical ramp.
void draw_sky(Image &image, int top, int bottom, int first, int last)
{
    for (int y = std::max(top, 0); y <= std::min(bottom, image.height - 1); y++)
        for (int x = 0; x < image.width; x++)
            image.at(x, y) =
                ramp_at(first, last, double(y - top) / std::max(1, bottom - top), x, y);
}

// One round puff of a cloud.
struct Puff {
    double x, y, r;
};

// Tells whether (x, y) lies in any puff, with x distances wrapped around the width.
bool in_cloud(const std::vector<Puff> &puffs, double flat, int width, double x, double y)
{
    if (y > flat) return false;
    for (const Puff &p : puffs) {
        double dx = std::remainder(x - p.x, double(width));
        double dy = y - p.y;
        if (dx * dx + dy * dy <= p.r * p.r) return true;
    }
    return false;
}

// Draws a cloud of four puffs with a flat base and a shaded underside.
void draw_cloud(Image &image, double cx, double cy, double size, int body, int shade)
{
    std::vector<Puff> puffs = {{cx - 1.1 * size, cy + 0.1 * size, 0.55 * size},
                               {cx - 0.35 * size, cy - 0.35 * size, 0.8 * size},
                               {cx + 0.5 * size, cy - 0.2 * size, 0.65 * size},
                               {cx + 1.15 * size, cy + 0.15 * size, 0.45 * size}};
    double flat = cy + 0.5 * size;
    int thickness = std::max(2, int(size * 0.22));
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++) {
            if (!in_cloud(puffs, flat, image.width, x, y)) continue;
            bool under = !in_cloud(puffs, flat, image.width, x, y + thickness) ||
                         !in_cloud(puffs, flat, image.width, x - thickness / 2, y + thickness);
            image.at(x, y) = uint8_t(under ? shade : body);
        }
}

// The parameters of one ridge of hills.
struct Ridge {
    bool peaks;
    int top, bottom, first, last, rim;
    double base;
    std::vector<double> waves; // triples: count, amplitude, phase in degrees
};

// Returns the ridge's top row at column x.
double ridge_top(const Ridge &ridge, int width, double x)
{
    double y = ridge.base;
    for (size_t i = 0; i + 2 < ridge.waves.size(); i += 3) {
        double angle = 2 * std::numbers::pi * ridge.waves[i] * x / width +
                       ridge.waves[i + 2] * std::numbers::pi / 180;
        double wave = ridge.peaks ? 1 - 2 * std::abs(std::sin(angle / 2)) : std::sin(angle);
        y -= ridge.waves[i + 1] * wave;
    }
    return y;
}

// Draws a ridge of hills from its top edge down to the bottom of the image.
void draw_hills(Image &image, const Ridge &ridge)
{
    for (int x = 0; x < image.width; x++) {
        int edge = int(std::lround(ridge_top(ridge, image.width, x)));
        for (int y = std::max(edge, 0); y < image.height; y++) {
            double t = double(y - ridge.top) / std::max(1, ridge.bottom - ridge.top);
            image.at(x, y) =
                y < edge + 2 ? uint8_t(ridge.rim) : ramp_at(ridge.first, ridge.last, t, x, y);
        }
    }
}

// Scatters small lighter tufts over pixels that already hold the ramp first..last.
void draw_dots(Image &image, int first, int last, int count, unsigned seed, int top, int bottom)
{
    int lo = std::min(first, last), hi = std::max(first, last);
    for (int i = 0; i < count; i++) {
        seed = seed * 1103515245u + 12345u;
        int x = int((seed >> 8) % unsigned(image.width));
        seed = seed * 1103515245u + 12345u;
        int y = top + int((seed >> 8) % unsigned(std::max(1, bottom - top)));
        if (y + 1 >= image.height) continue;
        uint8_t c = image.at(x, y);
        if (c < lo || c > hi || image.at(x, y + 1) < lo || image.at(x, y + 1) > hi) continue;
        uint8_t lighter = uint8_t(std::clamp(int(c) + (last > first ? -2 : 2), lo, hi));
        image.at(x, y) = lighter;
        image.at((x + 1) % image.width, y + 1) = lighter;
        image.at((x + image.width - 1) % image.width, y + 1) = lighter;
    }
}

// Reads the numbers of a directive after its name, checking their count.
std::vector<double> numbers(const SourceFile &file, int line, const std::vector<std::string> &words,
                            size_t from, size_t at_least)
{
    std::vector<double> values;
    for (size_t i = from; i < words.size(); i++) values.push_back(parse_real(file, line, words[i]));
    if (values.size() < at_least) source_error(file, line, "too few numbers for " + words[0]);
    return values;
}

// Builds a ridge from the numbers of a hills directive.
Ridge make_ridge(const SourceFile &file, int line, const std::vector<std::string> &words)
{
    if (words.size() < 2 || (words[1] != "round" && words[1] != "peaks"))
        source_error(file, line, "expected: hills round|peaks ...");
    std::vector<double> v = numbers(file, line, words, 2, 9);
    if ((v.size() - 6) % 3 != 0) source_error(file, line, "waves come in threes");
    return {words[1] == "peaks", int(v[0]), int(v[1]), int(v[2]),
            int(v[3]),           int(v[4]), v[5],      std::vector<double>(v.begin() + 6, v.end())};
}

} // namespace

// Draws the backdrop the description asks for, layer after layer.
Image draw_backdrop(const std::string &path)
{
    SourceFile file = read_source(path);
    Image image(320, 200, 1);
    for (const SourceLine &line : file.lines) {
        std::vector<std::string> words = split_words(line.text);
        if (words.empty()) continue;
        const std::string &what = words[0];
        if (what == "size") {
            std::vector<double> v = numbers(file, line.number, words, 1, 2);
            image = Image(int(v[0]), int(v[1]), 1);
        } else if (what == "sky") {
            std::vector<double> v = numbers(file, line.number, words, 1, 4);
            draw_sky(image, int(v[0]), int(v[1]), int(v[2]), int(v[3]));
        } else if (what == "cloud") {
            std::vector<double> v = numbers(file, line.number, words, 1, 5);
            draw_cloud(image, v[0], v[1], v[2], int(v[3]), int(v[4]));
        } else if (what == "hills") {
            draw_hills(image, make_ridge(file, line.number, words));
        } else if (what == "dots") {
            std::vector<double> v = numbers(file, line.number, words, 1, 6);
            draw_dots(image, int(v[0]), int(v[1]), int(v[2]), unsigned(v[3]), int(v[4]), int(v[5]));
        } else {
            source_error(file, line.number, "unknown directive " + what);
        }
    }
    return image;
}
