// A screenshot as the end-to-end tools read it: a binary PPM (P6) file of
// 8-bit RGB pixels.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <vector>

struct Shot {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    const unsigned char *at(int x, int y) const { return &rgb[(y * w + x) * 3]; }
};

// Reads the screenshot at `path`; a file that is not one ends the tool
// with exit code 2.
inline Shot read_ppm(const char *path)
{
    Shot s;
    FILE *f = fopen(path, "rb");
    int maxval;
    if (!f || fscanf(f, "P6 %d %d %d", &s.w, &s.h, &maxval) != 3) exit(2);
    fgetc(f);
    s.rgb.resize(s.w * s.h * 3);
    if (fread(s.rgb.data(), 1, s.rgb.size(), f) != s.rgb.size()) exit(2);
    fclose(f);
    return s;
}
