// The palette as window pixels and the conversion of changed picture rows.
#include "shell/pixels.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <cstring>

// The image rows are written into, and its format.
static PixelImage Into{};
static PixelFormat Format{};

// The picture as last converted, to find the rows that changed; every row
// counts as changed after a new image or palette.
static BITMAP *Converted = nullptr;
static int AllChanged = 1;

// The window's pixel for each palette entry, and the palette it was made
// from.
static uint32_t PixelOf[256];
static PALETTE TablePalette;
static int TableValid = 0;

// One widened row, written once and copied into each of its image lines.
static const int MostScale = 32;
alignas(16) static uint8_t Row[320 * 4 * MostScale];

int fit_scale(int w, int h)
{
    const int s = w / 320 < h / 200 ? w / 320 : h / 200;
    return s < 1 ? 1 : s > MostScale ? MostScale : s;
}

Layout lay_out(int w, int h)
{
    const int scale = fit_scale(w, h);
    return Layout{w, h, scale, (w - 320 * scale) / 2, (h - 200 * scale) / 2};
}

// A colour component of 0..255 placed in a pixel by its mask.
static uint32_t by_mask(int value, uint32_t mask)
{
    int shift = 0, bits = 0;
    while (mask && !(mask & 1)) mask >>= 1, shift++;
    while (mask & 1) mask >>= 1, bits++;
    return (uint32_t)(value >> (8 - bits)) << shift;
}

PixelFormat depth_format(int depth)
{
    if (depth == 8) return PixelFormat{0, 0, 0};
    return PixelFormat{(uint32_t)makecol_depth(depth, 255, 0, 0),
                       (uint32_t)makecol_depth(depth, 0, 255, 0),
                       (uint32_t)makecol_depth(depth, 0, 0, 255)};
}

// The window's pixel for palette entry `index` of 0..63 components.
static uint32_t window_pixel(const RGB &c, int index)
{
    if (!Format.Red && !Format.Green && !Format.Blue) return index;
    const int r = _rgb_scale_6[c.r], g = _rgb_scale_6[c.g], b = _rgb_scale_6[c.b];
    return by_mask(r, Format.Red) | by_mask(g, Format.Green) | by_mask(b, Format.Blue);
}

// Makes the table anew when the palette changed since it was made; then
// every row counts as changed.
static void update_pixel_table()
{
    PALETTE pal;
    get_palette(pal);
    if (TableValid && memcmp(pal, TablePalette, sizeof pal) == 0) return;
    memcpy(TablePalette, pal, sizeof pal);
    for (int i = 0; i < 256; i++) PixelOf[i] = window_pixel(pal[i], i);
    TableValid = 1;
    AllChanged = 1;
}

// Writes one picture row as `zoom` copies of each pixel.
template <typename Pixel> static void widen_row(const uint8_t *src, Pixel *dst, int zoom)
{
    if (zoom == 1) {
        for (int x = 0; x < 320; x++) dst[x] = (Pixel)PixelOf[src[x]];
        return;
    }
    for (int x = 0; x < 320; x++) {
        const Pixel p = (Pixel)PixelOf[src[x]];
        for (int k = 0; k < zoom; k++) *dst++ = p;
    }
}

// The same for three-byte pixels, lowest byte first.
static void widen_row_24(const uint8_t *src, uint8_t *dst, int zoom)
{
    for (int x = 0; x < 320; x++) {
        const uint32_t p = PixelOf[src[x]];
        for (int k = 0; k < zoom; k++, dst += 3) {
            dst[0] = p & 0xFF;
            dst[1] = (p >> 8) & 0xFF;
            dst[2] = (p >> 16) & 0xFF;
        }
    }
}

// Copies the widened row into one line of the image. Where it can, it
// stores past the caches: another process (the X server) or the next
// upload reads these lines, and fetching them back into this core before
// writing them costs more than the writing.
static void copy_row(uint8_t *dst, int bytes)
{
#ifdef __SSE2__
    if ((reinterpret_cast<uintptr_t>(dst) & 15) == 0 && bytes % 16 == 0) {
        for (int i = 0; i < bytes; i += 16)
            _mm_stream_si128(reinterpret_cast<__m128i *>(dst + i),
                             _mm_load_si128(reinterpret_cast<const __m128i *>(Row + i)));
        return;
    }
#endif
    memcpy(dst, Row, bytes);
}

// Converts picture row y into its `Zoom` lines of the image.
static void convert_row(const BITMAP *picture, int y)
{
    const uint8_t *src = picture->line[y];
    const int bytes = 320 * Into.Zoom * Into.Bytes;
    uint8_t *first = Into.Data + (Into.Y + y * Into.Zoom) * Into.Pitch + Into.X * Into.Bytes;
#ifdef __SSE2__
    // A picture-sized image: four pixels at a time, straight in.
    if (Into.Zoom == 1 && Into.Bytes == 4 && (reinterpret_cast<uintptr_t>(first) & 15) == 0) {
        __m128i *dst = reinterpret_cast<__m128i *>(first);
        for (int x = 0; x < 320; x += 4)
            _mm_stream_si128(dst++,
                             _mm_set_epi32((int)PixelOf[src[x + 3]], (int)PixelOf[src[x + 2]],
                                           (int)PixelOf[src[x + 1]], (int)PixelOf[src[x]]));
        return;
    }
#endif
    switch (Into.Bytes) {
    case 1: widen_row(src, Row, Into.Zoom); break;
    case 2: widen_row(src, reinterpret_cast<uint16_t *>(Row), Into.Zoom); break;
    case 3: widen_row_24(src, Row, Into.Zoom); break;
    default: widen_row(src, reinterpret_cast<uint32_t *>(Row), Into.Zoom); break;
    }
    for (int k = 0; k < Into.Zoom; k++) copy_row(first + k * Into.Pitch, bytes);
}

void convert_into(const PixelImage &image, const PixelFormat &format)
{
    Into = image;
    Format = format;
    TableValid = 0;
    AllChanged = 1;
}

void mark_all_changed()
{
    AllChanged = 1;
}

int convert_changed_rows(BITMAP *picture, void (*band)(int y0, int y1))
{
    if (!Into.Data) return 0;
    if (!Converted) Converted = create_bitmap_ex(8, 320, 200);
    if (!Converted) return 0;
    update_pixel_table();
    int first = -1, any = 0;
    for (int y = 0; y <= 200; y++) {
        const int changed =
            y < 200 && (AllChanged || memcmp(picture->line[y], Converted->line[y], 320) != 0);
        if (changed) {
            convert_row(picture, y);
            memcpy(Converted->line[y], picture->line[y], 320);
            if (first < 0) first = y;
        } else if (first >= 0) {
#ifdef __SSE2__
            _mm_sfence();
#endif
            if (band) band(first, y);
            first = -1;
            any = 1;
        }
    }
    AllChanged = 0;
    return any;
}

void reset_pixels()
{
    if (Converted) destroy_bitmap(Converted);
    Converted = nullptr;
    Into = PixelImage{};
    Format = PixelFormat{};
    TableValid = 0;
    AllChanged = 1;
}
