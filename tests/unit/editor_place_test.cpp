// Placing objects at the pointer, the delete highlight, deleting, and
// rebuilding the level picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "editor/picture.h"
#include "editor/place.h"
#include "editor/records.h"
#include "editor/state.h"
#include "editor/undo.h"
#include "editor_fixture.h"
#include "level/checkpoints.h"

namespace {

class EditorPlace : public EditorWorld {
protected:
    void SetUp() override
    {
        EditorWorld::SetUp();
        new_level(1000, 600);
    }
    // Appends a record of kind k at level (x, y) to an array, as if placed.
    static TItemPos &add(TItemPos *&pos, unsigned &count, int k, int x, int y)
    {
        TItemPos &r = pos[count++];
        r = TItemPos{};
        r.ident = k;
        r.x = x;
        r.y = y;
        resize_array(pos, count);
        return pos[count - 1];
    }
    static void add_block(int k, int x, int y)
    {
        add(LevelData.BlockPos, LevelData.BlockCount, k, x, y);
    }
    static void add_enemy(int k, int x, int y, int stop1, int stop2)
    {
        TItemPos &e = add(LevelData.EnemyPos, LevelData.EnemyCount, k, x, y);
        e.Stop1x = stop1;
        e.Stop2x = stop2;
    }
    static void add_item(int k, int x, int y)
    {
        add(LevelData.ItemPos, LevelData.ItemCount, k, x, y);
    }
};

TEST_F(EditorPlace, BlockGoesUnderTheSpritesTopLeftPixel)
{
    LevelData.xoff = 300;
    LevelData.yoff = 100;
    ActiveTexture = 7;
    click(50, 40);
    ASSERT_EQ(LevelData.BlockCount, 1u);
    const TItemPos &b = LevelData.BlockPos[0];
    EXPECT_EQ(b.ident, 7);
    EXPECT_EQ(b.x, 300 - 1 + 50);
    EXPECT_EQ(b.y, 100 - 11 + 40);
    EXPECT_EQ(b.Stop1x + b.Stop1y + b.Stop2x + b.Stop2y, 0);
    EXPECT_EQ(count_colour(LevelData.LevelBitmap, 349, 129, BlockW, BlockH, 27), BlockW * BlockH);
    // On Canvas the block lies where the sprite was: top left at (49, 39).
    EXPECT_EQ(count_colour(Canvas, 49, 39, BlockW, BlockH, 27), BlockW * BlockH);
    EXPECT_EQ(count_colour(Canvas, 0, 9, 320, 1, 100), 320);
    EXPECT_EQ(mouse_b, 0) << "placing waits for the release";
    const TItemPos &free_slot = LevelData.BlockPos[1];
    EXPECT_EQ(free_slot.ident + free_slot.x + free_slot.y, 0);
}

TEST_F(EditorPlace, NoPlacingOverTheToolBarInDeleteModeOrWithOtherButtons)
{
    draw = 0;
    click(50, 50);
    draw = 1;
    mouse(50, 50, 3);
    edit_level();
    Delete = 1;
    click(50, 50);
    EXPECT_EQ(LevelData.BlockCount, 0u);
}

TEST_F(EditorPlace, EnemyTakesItsTwoStopsFromTheNextClicks)
{
    ItemType = 1;
    ActiveEnemy = 3;
    LevelData.xoff = 10;
    mouse(100, 100, 1);
    script({{100, 100, 0}, // release of the placing click
            {60, 100, 0},
            {60, 5, 1}, // first stop: a click on the tool bar rows counts
            {60, 5, 0},
            {200, 80, 0},
            {200, 80, 4}, // second stop: any button
            {200, 80, 0}});
    edit_level();
    ASSERT_EQ(LevelData.EnemyCount, 1u);
    const TItemPos &e = LevelData.EnemyPos[0];
    EXPECT_EQ(e.ident, 3);
    EXPECT_EQ(e.x, 109);
    EXPECT_EQ(e.y, 89);
    EXPECT_EQ(e.Stop1x, 69);
    EXPECT_EQ(e.Stop1y, 0) << "clamped at the level's top";
    EXPECT_EQ(e.Stop2x, 209);
    EXPECT_EQ(e.Stop2y, 69);
    EXPECT_EQ(count_colour(LevelData.LevelBitmap, 109, 89, EnemyW, EnemyH, 53), EnemyW * EnemyH);
}

TEST_F(EditorPlace, RightButtonStopSetsBothStopsAtOnce)
{
    ItemType = 1;
    mouse(100, 100, 1);
    script({{100, 100, 0}, {150, 50, 2}});
    edit_level();
    ASSERT_EQ(LevelData.EnemyCount, 1u);
    EXPECT_EQ(LevelData.EnemyPos[0].Stop1x, 149);
    EXPECT_EQ(LevelData.EnemyPos[0].Stop2x, 149);
    EXPECT_EQ(LevelData.EnemyPos[0].Stop2y, 39);
}

TEST_F(EditorPlace, PlayerStartMovesAndThePictureIsRebuilt)
{
    add_block(0, 200, 100);
    ItemType = 3;
    click(202, 112);
    EXPECT_EQ(Player.x, 201u);
    EXPECT_EQ(Player.y, 101u);
    EXPECT_EQ(Player.StartX, 201u);
    EXPECT_EQ(Player.StartY, 101u);
    BITMAP *pic = LevelData.LevelBitmap;
    EXPECT_GT(count_colour(pic, 201, 101, 16, 8, 125), 10);
    // Drawn masked: the block shows between the letters.
    EXPECT_GT(count_colour(pic, 201, 101, BlockW - 1, BlockH - 1, 20), 40);
    EXPECT_EQ(LevelData.BlockCount, 0u + 1);
}

// The checkpoint tool sets a post at P, drawn in the picture and saved in
// the file's checkpoint section; undo and redo take it away and back; a
// click on it in delete mode removes it.
TEST_F(EditorPlace, CheckpointPostsArePlacedUndoneAndDeleted)
{
    const std::vector<unsigned char> plain = save_bytes();
    ItemType = 4;
    click(202, 112);
    ASSERT_EQ(Checkpoints.size(), 1u);
    EXPECT_EQ(Checkpoints[0].x, 201u);
    EXPECT_EQ(Checkpoints[0].y, 101u);
    EXPECT_GT(count_colour(LevelData.LevelBitmap, 201, 101, 8, 32, 100), 40) << "the post drawn";
    std::vector<unsigned char> with = save_bytes();
    const std::vector<unsigned char> section = {'V', 'K', 'C', 'P', 0, 4, 0, 201, 0, 101};
    ASSERT_EQ(with.size(), plain.size() + section.size());
    EXPECT_TRUE(std::equal(section.begin(), section.end(), with.end() - section.size()));

    ASSERT_EQ(undo_step(), 1);
    EXPECT_TRUE(Checkpoints.empty());
    EXPECT_EQ(count_colour(LevelData.LevelBitmap, 201, 101, 8, 32, 100), 0);
    EXPECT_EQ(save_bytes(), plain) << "a level without checkpoints saves as before";
    ASSERT_EQ(redo_step(), 1);
    EXPECT_EQ(Checkpoints.size(), 1u);

    Delete = 1;
    click(205, 125);
    EXPECT_TRUE(Checkpoints.empty());
    EXPECT_EQ(save_bytes(), plain);
}

TEST_F(EditorPlace, HighlightIsStrictAndSkipsTheLastIndex)
{
    add_block(0, 100, 50);
    LevelData.xoff = 20;
    LevelData.yoff = 5;
    // Q = (mouse_x + xoff, mouse_y - 10 + yoff); the block spans 100..115, 50..61.
    struct Case {
        int mx, my;
        bool found;
    };
    const Case cases[] = {
        {80, 56, false}, {81, 56, true}, {95, 56, true}, {96, 56, false},
        {85, 55, false}, {85, 56, true}, {85, 66, true}, {85, 67, false},
    };
    for (const Case &c : cases) {
        LastIdent = 1000;
        DeleteType = 1000;
        hover(c.mx, c.my);
        EXPECT_EQ(DeleteType, c.found ? 0 : 1000) << c.mx << "," << c.my;
        EXPECT_EQ(LastIdent, c.found ? 0 : 1000) << c.mx << "," << c.my;
    }
    // The block just highlighted (index 0 = LastIdent) is not drawn again.
    LastIdent = 1000;
    hover(85, 60);
    EXPECT_GT(count_colour(Canvas, 80, 55, BlockW, BlockH, 125), 0);
    clear(Canvas);
    DeleteType = 1000;
    hover(86, 61);
    EXPECT_EQ(count_colour(Canvas, 0, 0, 320, 200, 125), 0);
    EXPECT_EQ(DeleteType, 1000);
    // Pointer on the tool bar rows: no highlighting.
    LastIdent = 1000;
    hover(85, 10);
    EXPECT_EQ(DeleteType, 1000);
}

TEST_F(EditorPlace, HighlightDotsEverySecondPixelOfTheBox)
{
    add_block(0, 100, 50);
    rebuild_picture();
    hover(105, 65);
    // Dots at X = 100, 102, ... 114 and Y = 50, 52, ... 60: 8 x 6 of them.
    EXPECT_EQ(count_colour(Canvas, 100, 60, BlockW, BlockH, 125), 8 * 6);
    EXPECT_EQ(getpixel(Canvas, 100, 60), 125);
    EXPECT_EQ(getpixel(Canvas, 101, 60), 20);
    EXPECT_EQ(getpixel(Canvas, 114, 70), 125);
    EXPECT_EQ(getpixel(Canvas, 115, 71), 20);
}

TEST_F(EditorPlace, LaterScansReplaceEarlierHitsInTheSamePass)
{
    add_block(0, 100, 100);
    add_block(0, 300, 300);
    add_enemy(0, 100, 100, 0, 0);
    add_enemy(0, 300, 300, 0, 0);
    add_item(0, 300, 300);
    add_item(0, 100, 100);
    // Under the pointer: block 0, enemy 0 and item 1. The block scan takes
    // index 0, so enemy 0 is passed over; item 1 replaces the block's hit.
    hover(105, 115);
    EXPECT_EQ(DeleteType, 2);
    EXPECT_EQ(LastIdent, 1);
    // The next pass finds block 0 and item 1 again, in the same order.
    hover(105, 115);
    EXPECT_EQ(DeleteType, 2);
    EXPECT_EQ(LastIdent, 1);
}

TEST_F(EditorPlace, DeleteRemovesTheHighlightedRecordKeepingTheOthers)
{
    add_enemy(0, 100, 100, 90, 150);
    add_enemy(1, 200, 100, 190, 250);
    add_enemy(2, 300, 100, 290, 350);
    hover(205, 115);
    ASSERT_EQ(DeleteType, 1);
    ASSERT_EQ(LastIdent, 1);
    // The pointer has moved onto empty level: the click still deletes.
    mouse(10, 150, 1);
    edit_level();
    ASSERT_EQ(LevelData.EnemyCount, 2u);
    EXPECT_EQ(LevelData.EnemyPos[0].ident, 0);
    EXPECT_EQ(LevelData.EnemyPos[0].Stop2x, 150);
    EXPECT_EQ(LevelData.EnemyPos[1].ident, 2);
    EXPECT_EQ(LevelData.EnemyPos[1].Stop1x, 290);
    EXPECT_EQ(LevelData.EnemyPos[1].Stop2x, 350);
    EXPECT_EQ(DeleteType, 1000);
    EXPECT_EQ(LastIdent, 1000);
    EXPECT_EQ(count_colour(LevelData.LevelBitmap, 200, 100, EnemyW, EnemyH, 51), 0);
    EXPECT_EQ(count_colour(LevelData.LevelBitmap, 300, 100, EnemyW, EnemyH, 52), EnemyW * EnemyH);
    // No wait for the release, and a further click deletes nothing.
    EXPECT_EQ(mouse_b, 1);
    edit_level();
    EXPECT_EQ(LevelData.EnemyCount, 2u);
    // The enemy now at index 1 is highlighted at once.
    hover(305, 115);
    EXPECT_EQ(DeleteType, 1);
    EXPECT_EQ(LastIdent, 1);
}

TEST_F(EditorPlace, DraggingDeletesOneObjectAPass)
{
    add_block(3, 100, 100);
    add_block(4, 200, 100);
    add_block(5, 300, 100);
    Delete = 1;
    mouse(105, 115, 1);
    edit_level();
    EXPECT_EQ(LevelData.BlockCount, 2u);
    EXPECT_EQ(LevelData.BlockPos[0].ident, 4);
    // The block that moved into index 0 is found at once.
    mouse(205, 115, 1);
    edit_level();
    EXPECT_EQ(LevelData.BlockCount, 1u);
    EXPECT_EQ(LevelData.BlockPos[0].ident, 5);
}

TEST_F(EditorPlace, RebuildDrawsBlocksThenEnemiesThenItemsThenTheMarker)
{
    add_item(1, 100, 100);
    add_enemy(2, 100, 100, 0, 0);
    add_block(5, 100, 100);
    Player.StartX = 300;
    Player.StartY = 300;
    rectfill(LevelData.LevelBitmap, 0, 0, 50, 50, 9);
    rebuild_picture();
    BITMAP *pic = LevelData.LevelBitmap;
    EXPECT_EQ(count_colour(pic, 0, 0, 51, 51, 0), 51 * 51);
    EXPECT_EQ(count_colour(pic, 100, 100, ItemW, ItemH, 71), ItemW * ItemH);
    EXPECT_EQ(count_colour(pic, 100, 100, EnemyW, EnemyH, 52), EnemyW * EnemyH - ItemW * ItemH);
    EXPECT_EQ(count_colour(pic, 100, 100, BlockW, BlockH, 25), 0);
    EXPECT_GT(count_colour(pic, 300, 300, 16, 8, 125), 10);
}

TEST_F(EditorPlace, ArraysKeepRoomForTenMore)
{
    for (int i = 0; i < 25; i++) {
        ActiveTexture = i % 13;
        click(20 + i, 40);
    }
    ASSERT_EQ(LevelData.BlockCount, 25u);
    for (int i = 0; i < 25; i++) {
        EXPECT_EQ(LevelData.BlockPos[i].ident, i % 13);
        EXPECT_EQ(LevelData.BlockPos[i].x, 19 + i);
    }
    // The ten spare records are there and zero (a sanitizer build checks the room).
    for (int i = 25; i < 35; i++)
        EXPECT_EQ(LevelData.BlockPos[i].ident + LevelData.BlockPos[i].x, 0);
    EXPECT_EQ(TempPos, nullptr);
}

} // namespace
