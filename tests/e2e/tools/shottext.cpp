// Finds texts in a screenshot of the 320 x 200 picture: each TEXT drawn in
// the built-in font in palette colour COLOUR, anywhere, its pixels of that
// colour shown and none of the others in its cells.
//
// Usage, from the game folder: shottext SHOT.ppm COLOUR TEXT...
// Prints "found X Y TEXT" or "missing TEXT" for each; exit code 1 when one
// is missing.
#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ppm.h"

// Marks the screenshot's pixels that show the colour `c`.
static std::vector<char> colour_map(const Shot &s, const RGB &c)
{
    const int want[3] = {c.r * 255 / 63, c.g * 255 / 63, c.b * 255 / 63};
    std::vector<char> map(s.w * s.h);
    for (int i = 0; i < s.w * s.h; i++) {
        int same = 1;
        for (int k = 0; k < 3; k++) same &= abs(s.rgb[i * 3 + k] - want[k]) <= 6;
        map[i] = same;
    }
    return map;
}

// Looks for the text's exact pattern in the map; sets (x, y) where found.
static int find_text(const Shot &s, const std::vector<char> &map, const char *text, int *fx,
                     int *fy)
{
    const int w = text_length(font, text), h = text_height(font);
    BITMAP *glyphs = create_bitmap(w, h);
    clear_to_color(glyphs, 0);
    textout_ex(glyphs, font, text, 0, 0, 1, 0);
    for (int y = 0; y + h <= s.h; y++)
        for (int x = 0; x + w <= s.w; x++) {
            int same = 1;
            for (int j = 0; j < h && same; j++)
                for (int i = 0; i < w && same; i++)
                    same = map[(y + j) * s.w + x + i] == (glyphs->line[j][i] == 1);
            if (same) {
                *fx = x;
                *fy = y;
                destroy_bitmap(glyphs);
                return 1;
            }
        }
    destroy_bitmap(glyphs);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc < 4) return 2;
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(8);
    set_color_conversion(COLORCONV_NONE);
    PALETTE pal;
    BITMAP *block = load_bitmap("Block1.pcx", pal);
    if (!block) return 2;
    destroy_bitmap(block);
    const Shot s = read_ppm(argv[1]);
    const std::vector<char> map = colour_map(s, pal[atoi(argv[2])]);
    int missing = 0;
    for (int k = 3; k < argc; k++) {
        int x, y;
        if (find_text(s, map, argv[k], &x, &y)) {
            printf("found %d %d %s\n", x, y, argv[k]);
        } else {
            printf("missing %s\n", argv[k]);
            missing = 1;
        }
    }
    return missing;
}
