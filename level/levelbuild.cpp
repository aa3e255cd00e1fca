// Building a level from its records: sections, readied records, pictures, mask.
#include "level/levelbuild.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "level/levelfile.h"
#include "level/masked.h"

TItemPos *&object_array(int kind)
{
    return kind == 0 ? LevelData.BlockPos : kind == 1 ? LevelData.EnemyPos : LevelData.ItemPos;
}

unsigned &object_count(int kind)
{
    return kind == 0   ? LevelData.BlockCount
           : kind == 1 ? LevelData.EnemyCount
                       : LevelData.ItemCount;
}

int section_kinds(int kind)
{
    return kind == 0 ? BlockTextureCount : kind == 1 ? EnemyTextureCount : ItemTextureCount;
}

// 1 when a record of section `kind` is of one of its kinds.
static int known_kind(int kind, const TItemPos &o)
{
    return o.ident >= 0 && o.ident < section_kinds(kind);
}

BITMAP *object_image(int kind, const TItemPos &o)
{
    if (!known_kind(kind, o)) return nullptr;
    if (kind == 0) return Texture[o.ident].Bitmap;
    return kind == 1 ? Enemy[o.ident].Bitmap1 : Item[o.ident].Bitmap1;
}

void ready_record(int kind, TItemPos &r)
{
    if (kind == 0) return;
    r.Visible = 1;
    if (kind != 1) return;
    r.StartX = r.x;
    r.StartY = r.y;
    r.xdec = 1;
    r.xinc = 0;
    r.WalkDelay = 3;
}

int allocate_sections(size_t spare)
{
    for (int kind = 0; kind < 3; kind++)
        object_array(kind) = (TItemPos *)calloc(1, object_count(kind) * sizeof(TItemPos) + spare);
    return LevelData.BlockPos && LevelData.EnemyPos && LevelData.ItemPos;
}

void read_section(FILE *F, int kind, LevelReader reader)
{
    TItemPos *pos = object_array(kind);
    for (unsigned i = 0; i < object_count(kind); i++) {
        read_any_record(F, &pos[i]);
        if (reader == PlayReader && known_kind(kind, pos[i])) printf(".");
    }
}

void ready_section(int kind, LevelReader reader)
{
    TItemPos *pos = object_array(kind);
    for (unsigned i = 0; i < object_count(kind); i++) {
        if (known_kind(kind, pos[i]))
            ready_record(kind, pos[i]);
        else if (reader == PlayReader)
            pos[i] = TItemPos{};
    }
}

void draw_section(BITMAP *picture, int kind)
{
    const TItemPos *pos = object_array(kind);
    for (unsigned i = 0; i < object_count(kind); i++) {
        const TItemPos &o = pos[i];
        BITMAP *bmp = object_image(kind, o);
        if (!bmp || o.x >= picture->cr || o.y >= picture->cb ||
            (long long)o.x + bmp->w <= picture->cl || (long long)o.y + bmp->h <= picture->ct)
            continue;
        masked_blit(bmp, picture, 0, 0, o.x, o.y, bmp->w, bmp->h);
    }
}

int create_play_picture()
{
    if ((unsigned long long)LevelData.Length * LevelData.Height > INT_MAX) return 0;
    LevelData.LevelBitmap = create_bitmap(LevelData.Length, LevelData.Height);
    return LevelData.LevelBitmap != nullptr;
}

unsigned long long mask_bytes(unsigned length, unsigned height)
{
    return ((unsigned long long)length * height + 10 + 7) / 8 * sizeof(TLevelMask);
}

int allocate_mask()
{
    LevelData.LevelMask = (TLevelMask *)calloc(mask_bytes(LevelData.Length, LevelData.Height), 1);
    return LevelData.LevelMask != nullptr;
}

int mask_cell(unsigned long long i)
{
    return LevelData.LevelMask[i / 8].mask >> (i % 8) & 1;
}

void set_mask_cell(unsigned long long i)
{
    LevelData.LevelMask[i / 8].mask |= 1 << (i % 8);
}

// Lays the backdrop across the picture, every pixel written once: row y
// below 190 is row y + 10 of the image, repeated every 320 columns (as far
// as the image reaches, colour 0 beyond), the rows below are colour 0.
static void lay_backdrop()
{
    BITMAP *pic = LevelData.LevelBitmap, *bg = LevelData.Background;
    const unsigned length = LevelData.Length;
    const unsigned tile = bg ? std::min(320, bg->w) : 0;
    for (unsigned y = 0; y < LevelData.Height; y++) {
        unsigned char *row = pic->line[y];
        if (y >= 190 || !bg || (int)y + 10 >= bg->h) {
            memset(row, 0, length);
            continue;
        }
        const unsigned char *src = bg->line[y + 10];
        for (unsigned x = 0; x < length; x += 320) {
            const unsigned n = std::min(320u, length - x), shown = std::min(n, tile);
            memcpy(row + x, src, shown);
            memset(row + x + shown, 0, n - shown);
        }
    }
}

// Marks solid those of the n cells from cell `cell` on (a run along one
// level row) that lie under the pixels of `src` that are not colour 0.
static void mark_row(const unsigned char *src, unsigned long long cell, int n)
{
    unsigned char *mask = reinterpret_cast<unsigned char *>(LevelData.LevelMask);
    int c = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; c + 16 <= n; c += 16, cell += 16) {
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + c));
        const unsigned bits = ~_mm_movemask_epi8(_mm_cmpeq_epi8(px, zero)) & 0xFFFF;
        if (!bits) continue;
        const unsigned long long word = (unsigned long long)bits << (cell % 8);
        unsigned char *at = mask + cell / 8;
        at[0] |= word & 0xFF;
        at[1] |= word >> 8 & 0xFF;
        if (word >> 16) at[2] |= word >> 16;
    }
#endif
    for (; c < n; c++, cell++)
        if (src[c]) mask[cell / 8] |= 1 << (cell % 8);
}

// Draws a block's image with its top left at (x, y), masked and clipped to
// the level, and marks the cells under its pixels that are not colour 0.
static void draw_block(const BITMAP *img, int x, int y)
{
    BITMAP *pic = LevelData.LevelBitmap;
    masked_draw(img, pic, x, y, ClipRect{0, 0, pic->w, pic->h});
    const int x0 = std::max(x, 0), x1 = std::min(x + img->w, pic->w);
    const int y0 = std::max(y, 0), y1 = std::min(y + img->h, pic->h);
    for (int r = y0; r < y1; r++)
        mark_row(img->line[r - y] + (x0 - x), (unsigned long long)r * LevelData.Length + x0,
                 x1 - x0);
}

void draw_play_level()
{
    lay_backdrop();
    for (unsigned i = 0; i < LevelData.BlockCount; i++) {
        const TItemPos &b = LevelData.BlockPos[i];
        if (BITMAP *img = object_image(0, b)) draw_block(img, b.x, b.y);
    }
}
