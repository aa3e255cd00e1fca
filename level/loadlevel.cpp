// Level loading for play: file to bitmaps, arrays and collision mask.
#include "level/loadlevel.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "level/globals.h"
#include "level/levelfile.h"
#include "level/levelmemory.h"
#include "shell/exits.h"
#include "shell/regular_file.h"

// Reads the header into LevelData and the player start, printing each value.
static void load_header(FILE *F)
{
    if (!read_magic(F)) equit("Wrong filetype!");
    read_name_ident(F);
    printf("Ident: %i\n", LevelData.ident);
    LevelData.Length = read_word(F);
    printf("Length: %i\n", LevelData.Length);
    LevelData.Height = read_word(F);
    printf("Height: %i\n", LevelData.Height);
    LevelData.BlockCount = read_word(F);
    printf("BlockCount: %i\n", LevelData.BlockCount);
    LevelData.EnemyCount = read_word(F);
    printf("EnemyCount: %i\n", LevelData.EnemyCount);
    LevelData.ItemCount = read_word(F);
    printf("ItemCount: %i\n", LevelData.ItemCount);
    Player.x = read_word(F);
    printf("Player.x: %i\n", Player.x.load());
    Player.y = read_word(F);
    Player.StartX = Player.x;
    Player.StartY = Player.y;
    printf("Player.y: %i\n", Player.y.load());
}

// Creates the level-sized bitmaps; Allegro sizes a bitmap in an int.
static void create_level_bitmaps()
{
    if ((unsigned long long)LevelData.Length * LevelData.Height > INT_MAX)
        equit("Error creating bitmaps!");
    LevelData.LevelBitmap = create_bitmap(LevelData.Length, LevelData.Height);
    if (LevelData.LevelBitmap)
        LevelData.LevelBackgr = create_bitmap(LevelData.Length, LevelData.Height);
    if (!LevelData.LevelBitmap || !LevelData.LevelBackgr) equit("Error creating bitmaps!");
}

// Allocates the cleared mask and object arrays (each with a 10-byte margin).
static void allocate_level_memory()
{
    size_t cells = (size_t)LevelData.Length * LevelData.Height + 10;
    LevelData.LevelMask = (TLevelMask *)calloc(cells, sizeof(TLevelMask));
    LevelData.BlockPos = (TItemPos *)calloc(1, LevelData.BlockCount * sizeof(TItemPos) + 10);
    LevelData.EnemyPos = (TItemPos *)calloc(1, LevelData.EnemyCount * sizeof(TItemPos) + 10);
    LevelData.ItemPos = (TItemPos *)calloc(1, LevelData.ItemCount * sizeof(TItemPos) + 10);
    if (!LevelData.LevelMask || !LevelData.BlockPos || !LevelData.EnemyPos || !LevelData.ItemPos)
        equit("Not enough memory...");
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

// Reads the block records and draws each accepted block into LevelBitmap.
static void load_blocks(FILE *F)
{
    printf("Laddar koordinater till block\n");
    for (unsigned i = 0; i < LevelData.BlockCount; i++) {
        TItemPos &b = LevelData.BlockPos[i];
        if (!read_record(F, BlockTextureCount, &b)) continue;
        printf(".");
        const TTexture &t = Texture[b.ident];
        masked_blit(t.Bitmap, LevelData.LevelBitmap, 0, 0, b.x, b.y, t.Width, t.Height);
    }
}

// Reads the enemy records and readies each accepted enemy for play.
static void load_enemies(FILE *F)
{
    printf("\nLaddar koordinater till fiender\n");
    for (unsigned i = 0; i < LevelData.EnemyCount; i++) {
        TItemPos &e = LevelData.EnemyPos[i];
        if (!read_record(F, EnemyTextureCount, &e)) continue;
        printf(".");
        e.StartX = e.x;
        e.StartY = e.y;
        e.xdec = 1;
        e.xinc = 0;
        e.WalkDelay = 3;
        e.Visible = 1;
    }
}

// Reads the item records and makes each accepted item visible.
static void load_items(FILE *F)
{
    printf("\nLaddar koordinater till saker\n");
    for (unsigned i = 0; i < LevelData.ItemCount; i++) {
        TItemPos &it = LevelData.ItemPos[i];
        if (!read_record(F, ItemTextureCount, &it)) continue;
        printf(".");
        it.Visible = 1;
    }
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

int load_level(const char *filename)
{
    printf("Loading level: %s\n", filename);
    FILE *F = open_regular_file(filename);
    if (!F) equit("Error opening file!");
    load_header(F);
    check_level_fits(F);
    printf("Allokerar minne...\n");
    check_level_memory(play_level_bytes(LevelData.Length, LevelData.Height, level_records()));
    create_level_bitmaps();
    allocate_level_memory();
    clear_to_color(LevelData.LevelBitmap, 0);
    clear_to_color(LevelData.LevelBackgr, 0);
    tile_backdrop();
    load_blocks(F);
    load_enemies(F);
    load_items(F);
    printf("\nSkapar LevelMask...\n");
    build_mask();
    printf("Klart!\n");
    fclose(F);
    return 0;
}

int unload_level()
{
    if (LevelData.LevelBitmap) destroy_bitmap(LevelData.LevelBitmap);
    if (LevelData.LevelBackgr) destroy_bitmap(LevelData.LevelBackgr);
    LevelData.Length = 0;
    memset(LevelData.Name, ' ', sizeof LevelData.Name - 1);
    LevelData.Name[sizeof LevelData.Name - 1] = 0;
    LevelData.ident = 0;
    LevelData.BlockCount = LevelData.EnemyCount = LevelData.ItemCount = 0;
    free(LevelData.LevelMask);
    free(LevelData.BlockPos);
    free(LevelData.EnemyPos);
    free(LevelData.ItemPos);
    LevelData.LevelBitmap = LevelData.LevelBackgr = nullptr;
    LevelData.LevelMask = nullptr;
    LevelData.BlockPos = LevelData.EnemyPos = LevelData.ItemPos = nullptr;
    return 0;
}
