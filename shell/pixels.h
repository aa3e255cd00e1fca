// The picture in the window: where it lies (its whole-number scale, centred),
// and its rows turned into window pixels through a table made from the
// palette, only the rows that changed since the last conversion.
#pragma once

#include <allegro.h>

#include <cstdint>

// The window's size, window pixels per picture pixel, and the picture's
// top-left corner in the window.
struct Layout {
    int WindowW;
    int WindowH;
    int Scale;
    int Left;
    int Top;
};

// The largest whole scale at which 320 x 200 fits inside w x h; at least 1,
// at most 32.
int fit_scale(int w, int h);
// The layout of the picture in a w x h window: the largest whole scale that
// fits, centred.
Layout lay_out(int w, int h);

// Where converted rows are written: `Pitch` bytes a line, pixels of `Bytes`
// bytes, `Zoom` image pixels to a picture pixel, the picture's top-left at
// (X, Y).
struct PixelImage {
    uint8_t *Data;
    int Pitch;
    int Bytes;
    int Zoom;
    int X;
    int Y;
};

// How a window pixel holds a colour: the masks of its red, green and blue
// bits; all three 0 for 8-bit pixels, which are the palette index itself.
struct PixelFormat {
    uint32_t Red;
    uint32_t Green;
    uint32_t Blue;
};

// The format of an Allegro bitmap of the given colour depth.
PixelFormat depth_format(int depth);

// Points the conversion at an image of the given format; every row counts
// as changed.
void convert_into(const PixelImage &image, const PixelFormat &format);
// The same for two images written in turn, so that one can be written while
// the window's server may still be reading the other.
void convert_into_pair(const PixelImage &first, const PixelImage &second,
                       const PixelFormat &format);
// Makes every row count as changed, as after a new window.
void mark_all_changed();
// The image (0 or 1) the next conversion writes into.
int next_image();
// Brings the image `next_image()` up to date with the 320 x 200 `picture`
// (converting only the rows that differ from what it holds; all of them
// after a new image or palette, the palette being the one set last with
// set_palette), then calls `band(image, y0, y1)` once with the rows y0 to
// y1 - 1 that hold every row changed since the picture last sent, and
// turns to the other image. Returns 1 when any row changed.
int convert_changed_rows(BITMAP *picture, void (*band)(int image, int y0, int y1));
// Where the processor looks up 64 pixels at once (AVX-512 with its byte
// permutes), a row of 32-bit pixels at 1x is converted that way; 0 turns it
// off, 1 back on, for the tests that compare the two ways.
void use_wide_conversion(int on);
// Frees what the conversion holds and forgets its images.
void reset_pixels();
