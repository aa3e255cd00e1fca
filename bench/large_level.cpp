// The benchmarks' large level, built from records as the loader builds one.
#include "large_level.h"

#include <allegro.h>

#include <cstdlib>
#include <cstring>

#include "level/levelbuild.h"

// One record of a kind at a place.
static TItemPos record(int ident, int x, int y)
{
    TItemPos r{};
    r.ident = ident;
    r.x = x;
    r.y = y;
    return r;
}

void make_large_level(LargeLevel &level, unsigned length, unsigned height)
{
    LevelData.Length = length;
    LevelData.Height = height;
    std::strcpy(LevelData.Name, "Large");
    const int floor = static_cast<int>(height) - 32;
    level.blocks.clear();
    for (int x = 0; x < static_cast<int>(length); x += 16) {
        level.blocks.push_back(record(0, x, floor));
        level.blocks.push_back(record(0, x, floor + 16));
        // x % 160 is 0, 16 or 32 here, so each platform is three blocks, 48 pixels, wide.
        if (x % 160 < 48) level.blocks.push_back(record(1, x, floor - 48));
    }
    level.enemies.assign(200, TItemPos{});
    level.items.assign(200, TItemPos{});
    // The spacing is fixed whatever the length: the last enemy starts at 16 + 199 * 32 = 6384,
    // past the right edge of a shorter level.
    for (int i = 0; i < 200; i++) {
        TItemPos &e = level.enemies[i] = record(i % 7, 16 + i * 32, floor - 16 + 10);
        e.Stop1x = e.x - 8;
        e.Stop2x = e.x + 24;
        ready_record(1, e);
        level.items[i] = record(i % 3, 20 + i * 32, floor - 68);
        ready_record(2, level.items[i]);
    }
    // LevelData borrows these arrays, so the pointers are taken after the last push_back, which
    // could move the blocks, and `level` must outlive their use.
    LevelData.BlockPos = level.blocks.data();
    LevelData.EnemyPos = level.enemies.data();
    LevelData.ItemPos = level.items.data();
    LevelData.BlockCount = level.blocks.size();
    LevelData.EnemyCount = 200;
    LevelData.ItemCount = 200;
    create_play_picture();
    allocate_mask();
    draw_play_level();
    Player.StartX = 40;
    // Reads the sprite's height, so Player.Bitmap1 must be loaded beforehand.
    Player.StartY = 178 - Player.Bitmap1->h;
    restart_large_level();
}

void restart_large_level()
{
    Player.x = Player.StartX;
    Player.y = Player.StartY;
    LevelData.xoff = 0;
    // A height of 1000 gives 800; 200 or less gives 0, never a negative difference.
    LevelData.yoff = LevelData.Height > 200 ? LevelData.Height - 200 : 0;
}

void release_large_level()
{
    if (LevelData.LevelBitmap) destroy_bitmap(LevelData.LevelBitmap);
    free(LevelData.LevelMask);
    // Cleared pointers make a second call harmless, as free accepts null.
    LevelData.LevelBitmap = nullptr;
    LevelData.LevelMask = nullptr;
}
