// The overview panel: the level drawn small from its records, and its clicks.
#include "editor/overview.h"

#include <algorithm>
#include <climits>

#include "editor/pointer.h"
#include "editor/records.h"
#include "editor/state.h"
#include "editor/view.h"
#include "level/globals.h"
#include "shell/present.h"

// The view's size, which the overview fills.
static const long ViewW = 320, ViewH = 190;
// Colours: the level's ground, the view's frame.
static const int Ground = 0, ViewColour = 250;

// The level drawn small, made when the overview opens.
static BITMAP *Small = nullptr;
// The level's place in it: its top left and its size there.
static long Left, Top, SmallW, SmallH;

// The colour of the palette nearest to an image's mean colour, leaving
// out its transparent pixels (colour 0, which is also never the answer).
static int main_colour(BITMAP *bmp)
{
    const RGB *pal = Texture[0].Pal;
    long sum[3] = {0, 0, 0}, n = 0;
    for (int y = 0; y < bmp->h; y++)
        for (int x = 0; x < bmp->w; x++) {
            const int c = bmp->line[y][x];
            if (c == 0) continue;
            sum[0] += pal[c].r;
            sum[1] += pal[c].g;
            sum[2] += pal[c].b;
            n++;
        }
    if (n == 0) return 0;
    int best = 1;
    long best_d = LONG_MAX;
    for (int c = 1; c < 256; c++) {
        const long dr = pal[c].r * n - sum[0], dg = pal[c].g * n - sum[1],
                   db = pal[c].b * n - sum[2];
        const long d = dr * dr + dg * dg + db * db;
        if (d < best_d) {
            best_d = d;
            best = c;
        }
    }
    return best;
}

// The palette's colour nearest to (r, g, b), 0..63 each; never colour 0.
static int nearest_colour(long r, long g, long b)
{
    const RGB *pal = Texture[0].Pal;
    int best = 1;
    long best_d = LONG_MAX;
    for (int c = 1; c < 256; c++) {
        const long dr = pal[c].r - r, dg = pal[c].g - g, db = pal[c].b - b;
        const long d = dr * dr + dg * dg + db * db;
        if (d < best_d) {
            best_d = d;
            best = c;
        }
    }
    return best;
}

// The colours of the enemies, the items and the start, each section's own
// so that they stand out from the blocks' (which keep their kinds'): red,
// yellow, and white.
static int section_colour(int kind)
{
    switch (kind) {
    case 1: return nearest_colour(63, 8, 8);
    case 2: return nearest_colour(63, 60, 8);
    default: return nearest_colour(63, 63, 63);
    }
}

// Level column x and row y in the small picture.
static long small_x(long x)
{
    return Left + x * SmallW / (long)LevelData.Length;
}

static long small_y(long y)
{
    return Top + y * SmallH / (long)LevelData.Height;
}

// The level's size scaled down to fit the view, keeping its shape, never
// larger than the level itself, at least a pixel each way; centred.
static void lay_out()
{
    const long L = LevelData.Length, H = LevelData.Height;
    SmallW = std::min(L, ViewW);
    SmallH = std::min(H, ViewH);
    if (L * SmallH > H * SmallW)
        SmallH = std::max(1L, H * SmallW / L);
    else
        SmallW = std::max(1L, L * SmallH / H);
    Left = (ViewW - SmallW) / 2;
    Top = (ViewH - SmallH) / 2;
}

// Draws every object of section `kind` as a patch, at least a pixel: a
// block in its kind's colour, an enemy or an item in its section's.
static void draw_small_section(int kind)
{
    int colour[13];
    for (int k = 0; k < section_kinds(kind); k++) {
        TItemPos one{};
        one.ident = k;
        colour[k] = kind == 0 ? main_colour(object_image(kind, one)) : section_colour(kind);
    }
    const TItemPos *pos = object_array(kind);
    for (unsigned i = 0; i < object_count(kind); i++) {
        const TRect r = object_rect(kind, pos[i]);
        if (r.w == 0) continue;
        long x0 = small_x(r.x), y0 = small_y(r.y);
        long x1 = std::max(x0, small_x((long)r.x + r.w) - 1);
        long y1 = std::max(y0, small_y((long)r.y + r.h) - 1);
        const int c = colour[pos[i].ident];
        if (x0 == x1 && y0 == y1)
            putpixel(Small, x0, y0, c);
        else
            rectfill(Small, x0, y0, x1, y1, c);
    }
}

void open_overview()
{
    if (!Small) Small = create_bitmap(ViewW, ViewH);
    if (!Small) return;
    lay_out();
    clear_to_color(Small, OutsideColour);
    set_clip_rect(Small, Left, Top, Left + SmallW - 1, Top + SmallH - 1);
    rectfill(Small, Left, Top, Left + SmallW - 1, Top + SmallH - 1, Ground);
    for (int kind = 0; kind < 3; kind++) draw_small_section(kind);
    // The start: a cross in its own colour over a dark one, to be seen on
    // any ground.
    const long sx = small_x(Player.StartX), sy = small_y(Player.StartY);
    rectfill(Small, sx - 3, sy - 1, sx + 3, sy + 1, Ground);
    rectfill(Small, sx - 1, sy - 3, sx + 1, sy + 3, Ground);
    hline(Small, sx - 3, sy, sx + 3, section_colour(3));
    vline(Small, sx, sy - 3, sy + 3, section_colour(3));
    set_clip_rect(Small, 0, 0, ViewW - 1, ViewH - 1);
    Panel = OverviewPanel;
    restore_pointer_sprite();
}

void close_overview()
{
    if (Small) destroy_bitmap(Small);
    Small = nullptr;
    Panel = NoPanel;
    restore_pointer_sprite();
}

void overview_pass()
{
    if (!(pointer_b() & 1) || pointer_y() <= 10) return;
    const long x = std::clamp((pointer_x() - Left) * (long)LevelData.Length / SmallW, 0L,
                              (long)LevelData.Length - 1);
    const long y = std::clamp((pointer_y() - 10 - Top) * (long)LevelData.Height / SmallH, 0L,
                              (long)LevelData.Height - 1);
    move_view(x - ViewW / 2 - (long)LevelData.xoff, y - ViewH / 2 - (long)LevelData.yoff);
}

void draw_overview(BITMAP *frame)
{
    if (!Small) return;
    blit(Small, frame, 0, 0, 0, 10, ViewW, ViewH);
    set_clip_rect(frame, 0, 10, 319, 199);
    const long x0 = small_x(LevelData.xoff), y0 = small_y(LevelData.yoff) + 10;
    const long x1 = std::max(x0, small_x(LevelData.xoff + ViewW) - 1);
    const long y1 = std::max(y0, small_y(LevelData.yoff + ViewH) - 1 + 10);
    rect(frame, x0, y0, x1, y1, ViewColour);
    set_clip_rect(frame, 0, 0, frame->w - 1, frame->h - 1);
}
