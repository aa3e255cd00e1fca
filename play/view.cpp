// The level window and the status line of every play frame.
#include "level/globals.h"
#include "play/play.h"
#include "play/stats.h"
#include "shell/settings.h"

// GCC vectorises the row loop only when asked; clang does it at -O2.
#if defined(__GNUC__) && !defined(__clang__)
#define VECTORISE __attribute__((optimize("tree-vectorize", "vect-cost-model=dynamic")))
#else
#define VECTORISE
#endif

// Copies the non-zero bytes of one row.
VECTORISE static void masked_row(const unsigned char *__restrict s, unsigned char *__restrict d,
                                 int w)
{
    for (int x = 0; x < w; x++) d[x] = s[x] ? s[x] : d[x];
}

// A plain loop over rows that the compiler vectorises; the library's own
// masked copy goes pixel by pixel.
void masked_copy(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h)
{
    if (sx < 0) w += sx, dx -= sx, sx = 0;
    if (sy < 0) h += sy, dy -= sy, sy = 0;
    if (sx + w > src->w) w = src->w - sx;
    if (sy + h > src->h) h = src->h - sy;
    if (dx < dst->cl) w -= dst->cl - dx, sx += dst->cl - dx, dx = dst->cl;
    if (dy < dst->ct) h -= dst->ct - dy, sy += dst->ct - dy, dy = dst->ct;
    if (dx + w > dst->cr) w = dst->cr - dx;
    if (dy + h > dst->cb) h = dst->cb - dy;
    for (int r = 0; r < h; r++) masked_row(src->line[sy + r] + sx, dst->line[dy + r] + dx, w);
}

// Writes the level's game time at the status line's right end.
static void draw_timer()
{
    textout_right_ex(Vir1, font, game_time(LevelFrames).text, 320, 0, 100, 0);
}

// Copies the backdrop and the blocks in view into Vir1 and writes the
// name, score and health above them, and the time when the settings ask
// for it.
int update_level()
{
    blit(LevelData.LevelBackgr, Vir1, LevelData.xoff, LevelData.yoff, 0, 10, 320, 190);
    masked_copy(LevelData.LevelBitmap, Vir1, LevelData.xoff, LevelData.yoff, 0, 10, 320, 190);
    hline(Vir1, 0, 9, 320, 100);
    textprintf_ex(Vir1, font, 0, 0, 100, 0, "%s  Score: %i  Health: %i", LevelData.Name,
                  static_cast<int>(Player.Score), Player.Health);
    if (TimerSetting) draw_timer();
    return 0;
}
