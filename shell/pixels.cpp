// The palette as window pixels and the conversion of changed picture rows.
#include "shell/pixels.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define WIDE_CONVERSION 1
#endif

#include <cstring>

// The images rows are written into, one or two used in turn; the next rows
// go into `Current`. `Sent` is the picture as last sent to the window (the
// image that was written then holds it too); a row written into one image
// is stale in the other until that is written again. After a new image or
// palette every row counts as changed.
static PixelImage Images[2]{};
static int ImageCount = 0;
static int Current = 0;
static BITMAP *Sent = nullptr;
static uint8_t Stale[2][200];
static int AllChanged = 1;
static PixelFormat Format{};

// The window's pixel for each palette entry, and the palette it was made
// from.
static uint32_t PixelOf[256];
static PALETTE TablePalette;
static int TableValid = 0;

// The same table cut into its four bytes, each a table of 256 bytes, for
// the processors that look up 64 bytes at once (wide_row_32).
alignas(64) static uint8_t PixelBytes[4][256];
// 1 where that conversion is used: the processor has it and it is not
// turned off.
static int WideConversion = -1;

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
// every row counts as changed. The palette set last is Allegro's own
// `_current_palette`, read in place: get_palette copies it an entry at a
// time, every frame.
static void update_pixel_table()
{
    if (TableValid && memcmp(_current_palette, TablePalette, sizeof TablePalette) == 0) return;
    memcpy(TablePalette, _current_palette, sizeof TablePalette);
    for (int i = 0; i < 256; i++) {
        PixelOf[i] = window_pixel(TablePalette[i], i);
        for (int k = 0; k < 4; k++) PixelBytes[k][i] = (uint8_t)(PixelOf[i] >> (8 * k));
    }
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

#ifdef WIDE_CONVERSION
// The lanes of a and b picked by imm. (The unmasked intrinsic starts from
// an undefined register, which GCC 12 takes for an uninitialised one.)
#define LANES(a, b, imm) _mm512_maskz_shuffle_i32x4((__mmask16)-1, a, b, imm)

// One picture row into 32-bit pixels, 64 at a time: each of a pixel's four
// bytes is looked up in its table of 256 bytes by two byte permutes (each
// takes 128 entries by an index's low seven bits) and a blend on its top
// bit, and the four byte rows are interleaved into pixels. Some eight
// times fewer instructions than a pixel at a time; the stores go past the
// caches where the line allows.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) static void wide_row_32(const uint8_t *src,
                                                                               uint8_t *dst)
{
    __m512i table[4][4];
    for (int k = 0; k < 4; k++)
        for (int q = 0; q < 4; q++) table[k][q] = _mm512_load_si512(PixelBytes[k] + 64 * q);
    const bool aligned = (reinterpret_cast<uintptr_t>(dst) & 63) == 0;
    for (int x = 0; x < 320; x += 64) {
        const __m512i index = _mm512_loadu_si512(src + x);
        const __mmask64 high = _mm512_movepi8_mask(index);
        __m512i b[4];
        for (int k = 0; k < 4; k++)
            b[k] = _mm512_mask_blend_epi8(
                high, _mm512_permutex2var_epi8(table[k][0], index, table[k][1]),
                _mm512_permutex2var_epi8(table[k][2], index, table[k][3]));
        // Within each 128-bit lane: bytes to words to pixels; then the
        // lanes put in order.
        const __m512i lo01 = _mm512_unpacklo_epi8(b[0], b[1]),
                      hi01 = _mm512_unpackhi_epi8(b[0], b[1]);
        const __m512i lo23 = _mm512_unpacklo_epi8(b[2], b[3]),
                      hi23 = _mm512_unpackhi_epi8(b[2], b[3]);
        const __m512i p0 = _mm512_unpacklo_epi16(lo01, lo23),
                      p1 = _mm512_unpackhi_epi16(lo01, lo23);
        const __m512i p2 = _mm512_unpacklo_epi16(hi01, hi23),
                      p3 = _mm512_unpackhi_epi16(hi01, hi23);
        const __m512i t0 = LANES(p0, p1, 0x44), t1 = LANES(p2, p3, 0x44);
        const __m512i t2 = LANES(p0, p1, 0xEE), t3 = LANES(p2, p3, 0xEE);
        const __m512i out[4] = {LANES(t0, t1, 0x88), LANES(t0, t1, 0xDD), LANES(t2, t3, 0x88),
                                LANES(t2, t3, 0xDD)};
        uint8_t *at = dst + 4 * x;
        for (int q = 0; q < 4; q++) {
            if (aligned)
                _mm512_stream_si512(reinterpret_cast<__m512i *>(at + 64 * q), out[q]);
            else
                _mm512_storeu_si512(at + 64 * q, out[q]);
        }
    }
}
#endif

void use_wide_conversion(int on)
{
#ifdef WIDE_CONVERSION
    __builtin_cpu_init();
    WideConversion = on && __builtin_cpu_supports("avx512f") &&
                     __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
#else
    (void)on;
    WideConversion = 0;
#endif
}

// Converts picture row y into its `Zoom` lines of the image.
static void convert_row(const PixelImage &into, const BITMAP *picture, int y)
{
    const uint8_t *src = picture->line[y];
    const int bytes = 320 * into.Zoom * into.Bytes;
    uint8_t *first = into.Data + (into.Y + y * into.Zoom) * into.Pitch + into.X * into.Bytes;
#ifdef WIDE_CONVERSION
    if (WideConversion < 0) use_wide_conversion(1);
    if (WideConversion && into.Zoom == 1 && into.Bytes == 4) {
        wide_row_32(src, first);
        return;
    }
#endif
#ifdef __SSE2__
    // A picture-sized image: four pixels at a time, straight in.
    if (into.Zoom == 1 && into.Bytes == 4 && (reinterpret_cast<uintptr_t>(first) & 15) == 0) {
        __m128i *dst = reinterpret_cast<__m128i *>(first);
        for (int x = 0; x < 320; x += 4)
            _mm_stream_si128(dst++,
                             _mm_set_epi32((int)PixelOf[src[x + 3]], (int)PixelOf[src[x + 2]],
                                           (int)PixelOf[src[x + 1]], (int)PixelOf[src[x]]));
        return;
    }
#endif
    switch (into.Bytes) {
    case 1: widen_row(src, Row, into.Zoom); break;
    case 2: widen_row(src, reinterpret_cast<uint16_t *>(Row), into.Zoom); break;
    case 3: widen_row_24(src, Row, into.Zoom); break;
    default: widen_row(src, reinterpret_cast<uint32_t *>(Row), into.Zoom); break;
    }
    for (int k = 0; k < into.Zoom; k++) copy_row(first + k * into.Pitch, bytes);
}

// Asks for the cache lines of a picture row ahead of its reading.
static void prefetch_row(const uint8_t *row)
{
    for (int x = 0; x < 320; x += 64) __builtin_prefetch(row + x);
    __builtin_prefetch(row + 319);
}

// Copies a picture row into `kept`; 1 when it differed. One pass that
// compares and stores, 16 bytes at a time where it can: a comparison and
// then a copy of a size known to the compiler made two passes, the copy a
// string instruction, slow on some processors.
static int take_row(uint8_t *kept, const uint8_t *row)
{
#ifdef __SSE2__
    __m128i same = _mm_set1_epi8(-1);
    for (int x = 0; x < 320; x += 16) {
        const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x));
        __m128i *was = reinterpret_cast<__m128i *>(kept + x);
        same = _mm_and_si128(same, _mm_cmpeq_epi8(now, _mm_loadu_si128(was)));
        _mm_storeu_si128(was, now);
    }
    return _mm_movemask_epi8(same) != 0xFFFF;
#else
    if (memcmp(kept, row, 320) == 0) return 0;
    memcpy(kept, row, 320);
    return 1;
#endif
}

// Forgets the images and the picture sent.
static void drop_images()
{
    if (Sent) destroy_bitmap(Sent);
    Sent = nullptr;
    Images[0] = Images[1] = PixelImage{};
    ImageCount = Current = 0;
    memset(Stale, 0, sizeof Stale);
}

void convert_into_pair(const PixelImage &first, const PixelImage &second, const PixelFormat &format)
{
    drop_images();
    Images[0] = first;
    Images[1] = second;
    ImageCount = second.Data ? 2 : 1;
    Format = format;
    TableValid = 0;
    AllChanged = 1;
}

void convert_into(const PixelImage &image, const PixelFormat &format)
{
    convert_into_pair(image, PixelImage{}, format);
}

void mark_all_changed()
{
    AllChanged = 1;
}

int next_image()
{
    return Current;
}

int convert_changed_rows(BITMAP *picture, void (*band)(int image, int y0, int y1))
{
    if (!ImageCount || !Images[0].Data) return 0;
    if (!Sent && !(Sent = create_bitmap_ex(8, 320, 200))) return 0;
    update_pixel_table();
    const int other = (Current + 1) % ImageCount;
    // The window lacks the rows that differ from the picture sent last;
    // the image written now also lacks those written into the other one
    // since it was written last.
    int first = -1, last = -1;
    // Both pictures were last touched before the frame's sleep and have
    // mostly left the caches since: their rows are asked for well ahead of
    // their comparison, so that the misses wait together.
    const int ahead = 8;
    for (int y = 0; y < ahead; y++) prefetch_row(Sent->line[y]), prefetch_row(picture->line[y]);
    for (int y = 0; y < 200; y++) {
        if (y + ahead < 200) {
            prefetch_row(Sent->line[y + ahead]);
            prefetch_row(picture->line[y + ahead]);
        }
        const uint8_t *row = picture->line[y];
        const int differs = take_row(Sent->line[y], row) || AllChanged;
        if (differs || Stale[Current][y]) convert_row(Images[Current], picture, y);
        Stale[Current][y] = 0;
        if (!differs) continue;
        if (other != Current) Stale[other][y] = 1;
        if (first < 0) first = y;
        last = y;
    }
    AllChanged = 0;
    if (first < 0) return 0;
#ifdef __SSE2__
    _mm_sfence();
#endif
    if (band) band(Current, first, last + 1);
    Current = other;
    return 1;
}

void reset_pixels()
{
    drop_images();
    Format = PixelFormat{};
    TableValid = 0;
    AllChanged = 1;
}
