// Reads what a screenshot of the play window shows: the status line as text
// (each 8 x 8 cell matched against the built-in font), the view's position
// in the level (the best match of the level's backdrop and blocks), and the
// player's screen position (an exact match of one of its four frames).
//
// Usage, from the game folder: shotinfo LEVEL SHOT.ppm [COLOUR]
// Prints "status <text>", "view <xoff> <yoff>" and "player <x> <y>" or
// "player none". The status line is read in COLOUR (default 100, play's;
// the editor's tool bar is 250).
#include <allegro.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "level/globals.h"
#include "level/loadlevel.h"
#include "level/textures.h"
#include "ppm.h"

static int RGBof[256][3];

// Whether a screenshot pixel shows palette colour c.
static bool shows(const Shot &s, int x, int y, int c)
{
    const unsigned char *p = s.at(x, y);
    for (int k = 0; k < 3; k++)
        if (abs(p[k] - RGBof[c][k]) > 6) return false;
    return true;
}

// Reads the status line in `colour`: each 8 x 8 cell matched against the font's glyphs.
static std::string read_status(const Shot &s, int colour)
{
    BITMAP *glyph = create_bitmap(8, 8);
    std::string text;
    for (int cell = 0; cell < 40; cell++) {
        char found = '?';
        for (int ch = 32; ch < 127 && found == '?'; ch++) {
            clear_to_color(glyph, 0);
            char str[2] = {(char)ch, 0};
            textout_ex(glyph, font, str, 0, 0, colour, 0);
            bool same = true;
            for (int y = 0; y < 8 && same; y++)
                for (int x = 0; x < 8 && same; x++)
                    same = shows(s, cell * 8 + x, y, colour) == (getpixel(glyph, x, y) == colour);
            if (same) found = (char)ch;
        }
        text += found;
    }
    destroy_bitmap(glyph);
    while (!text.empty() && (text.back() == ' ' || text.back() == '?')) text.pop_back();
    return text;
}

// Counts the sampled view pixels that match the level seen from (xoff, yoff).
static int view_score(const Shot &s, BITMAP *level, int xoff, int yoff, int step)
{
    int score = 0;
    for (int y = 10; y < 200; y += step)
        for (int x = 0; x < 320; x += step) {
            int lx = xoff + x, ly = yoff + y - 10;
            if (lx < level->w && ly < level->h && shows(s, x, y, level->line[ly][lx])) score++;
        }
    return score;
}

// Finds the view offset whose level window matches the screenshot best.
static void find_view(const Shot &s, BITMAP *level, int *bx, int *by)
{
    int maxx = level->w > 320 ? level->w - 320 : 0, maxy = level->h > 200 ? level->h - 200 : 0;
    int best = -1;
    std::vector<std::pair<int, int>> top;
    for (int yo = 0; yo <= maxy; yo++)
        for (int xo = 0; xo <= maxx; xo++) {
            int sc = view_score(s, level, xo, yo, 23);
            if (sc > best) top.clear(), best = sc;
            if (sc == best) top.push_back({xo, yo});
        }
    best = -1;
    for (auto [xo, yo] : top) {
        int sc = view_score(s, level, xo, yo, 2);
        if (sc > best) best = sc, *bx = xo, *by = yo;
    }
}

// Whether the sprite's opaque pixels are all shown at (x, y).
static bool sprite_at(const Shot &s, BITMAP *b, int x, int y)
{
    int opaque = 0;
    for (int j = 0; j < b->h; j++)
        for (int i = 0; i < b->w; i++) {
            int c = b->line[j][i];
            if (!c) continue;
            if (x + i >= s.w || y + j >= s.h || !shows(s, x + i, y + j, c)) return false;
            opaque++;
        }
    return opaque > 0;
}

int main(int argc, char **argv)
{
    if (argc != 3 && argc != 4) return 2;
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(8);
    set_color_conversion(COLORCONV_NONE);
    int saved = dup(1);
    dup2(open("/dev/null", O_WRONLY), 1);
    Design = 1;
    load_textures();
    Design = 0;
    load_level(argv[1]);
    fflush(stdout);
    dup2(saved, 1);
    for (int c = 0; c < 256; c++) {
        RGB p = Texture[0].Pal[c];
        RGBof[c][0] = p.r * 255 / 63, RGBof[c][1] = p.g * 255 / 63, RGBof[c][2] = p.b * 255 / 63;
    }
    // The level picture: the blocks over the tiled backdrop.
    BITMAP *level = LevelData.LevelBitmap;
    Shot s = read_ppm(argv[2]);
    printf("status %s\n", read_status(s, argc == 4 ? atoi(argv[3]) : 100).c_str());
    int xo = 0, yo = 0;
    find_view(s, level, &xo, &yo);
    printf("view %d %d\n", xo, yo);
    BITMAP *frames[4] = {Player.Bitmap1, Player.Bitmap2, Player.Bitmap3, Player.Bitmap4};
    for (int y = 0; y + Player.Bitmap1->h <= 200; y++)
        for (int x = 0; x + Player.Bitmap1->w <= 320; x++)
            for (BITMAP *f : frames)
                if (sprite_at(s, f, x, y)) {
                    printf("player %d %d\n", x, y);
                    return 0;
                }
    printf("player none\n");
    return 0;
}
