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
