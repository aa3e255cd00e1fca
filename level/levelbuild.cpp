// Building a level from its records: sections, readied records, pictures, mask.
#include "level/levelbuild.h"

#include <climits>
#include <cstdlib>

#include "level/levelfile.h"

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

int create_play_bitmaps()
{
    if ((unsigned long long)LevelData.Length * LevelData.Height > INT_MAX) return 0;
    LevelData.LevelBitmap = create_bitmap(LevelData.Length, LevelData.Height);
    if (LevelData.LevelBitmap)
        LevelData.LevelBackgr = create_bitmap(LevelData.Length, LevelData.Height);
    return LevelData.LevelBitmap && LevelData.LevelBackgr;
}

int allocate_mask()
{
    size_t cells = (size_t)LevelData.Length * LevelData.Height + 10;
    LevelData.LevelMask = (TLevelMask *)calloc(cells, sizeof(TLevelMask));
    return LevelData.LevelMask != nullptr;
}

void draw_play_level()
{
    clear_to_color(LevelData.LevelBitmap, 0);
    clear_to_color(LevelData.LevelBackgr, 0);
    tile_backdrop();
    draw_section(LevelData.LevelBitmap, 0);
}

void tile_backdrop()
{
    unsigned n = LevelData.Length / 320;
    for (unsigned i = 0; i < n; i++)
        blit(LevelData.Background, LevelData.LevelBackgr, 0, 10, i * 320, 0, 320, 190);
    if (LevelData.Length % 320)
        blit(LevelData.Background, LevelData.LevelBackgr, 0, 10, n * 320, 0,
             LevelData.Length - n * 320, 190);
}

void build_mask()
{
    BITMAP *bmp = LevelData.LevelBitmap;
    TLevelMask *cell = LevelData.LevelMask;
    for (unsigned y = 0; y < LevelData.Height; y++) {
        const unsigned char *row = bmp->line[y];
        for (unsigned x = 0; x < LevelData.Length; x++) cell++->mask = row[x] > 0;
    }
}
