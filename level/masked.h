// Masked drawing between 8-bit memory bitmaps, as the library's
// masked_blit and draw_sprite draw (colour 0 left out), with the clipping
// rectangle given: a plain loop over rows that the compiler vectorises,
// where the library's own goes pixel by pixel through its bank functions.
#pragma once

#include <allegro.h>

// A rectangle of a bitmap: columns cl to cr - 1, rows ct to cb - 1.
struct ClipRect {
    int cl, ct, cr, cb;
};

// Copies the pixels of `src` that are not colour 0 into `dst` with src's
// top left at (x, y), within `clip` (which must lie within dst).
void masked_draw(const BITMAP *src, BITMAP *dst, int x, int y, ClipRect clip);
// masked_blit for two 8-bit memory bitmaps, clipped the same way: copies
// the pixels of src's w x h at (sx, sy) that are not colour 0 to dst at
// (dx, dy), within src and dst's clipping rectangle.
void masked_copy(const BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h);
