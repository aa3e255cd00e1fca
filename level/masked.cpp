// Masked drawing between 8-bit memory bitmaps.
#include "level/masked.h"

#include <algorithm>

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

// Copies the rows of the w x h area of src at (sx, sy) to dst at (dx, dy),
// both already clipped.
static void masked_rows(const BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w,
                        int h)
{
    if (w <= 0 || h <= 0) return;
    for (int r = 0; r < h; r++) masked_row(src->line[sy + r] + sx, dst->line[dy + r] + dx, w);
}

void masked_draw(const BITMAP *src, BITMAP *dst, int x, int y, ClipRect clip)
{
    const int x0 = std::max(x, clip.cl), y0 = std::max(y, clip.ct);
    const int x1 = std::min(x + src->w, clip.cr), y1 = std::min(y + src->h, clip.cb);
    masked_rows(src, dst, x0 - x, y0 - y, x0, y0, x1 - x0, y1 - y0);
}

void masked_copy(const BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h)
{
    if (sx < 0) w += sx, dx -= sx, sx = 0;
    if (sy < 0) h += sy, dy -= sy, sy = 0;
    if (sx + w > src->w) w = src->w - sx;
    if (sy + h > src->h) h = src->h - sy;
    if (dx < dst->cl) w -= dst->cl - dx, sx += dst->cl - dx, dx = dst->cl;
    if (dy < dst->ct) h -= dst->ct - dy, sy += dst->ct - dy, dy = dst->ct;
    if (dx + w > dst->cr) w = dst->cr - dx;
    if (dy + h > dst->cb) h = dst->cb - dy;
    masked_rows(src, dst, sx, sy, dx, dy, w, h);
}
