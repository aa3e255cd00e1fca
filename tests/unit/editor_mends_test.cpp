// Faults found by using the editor: an object lost at the left edge, a level
// renamed by opening it, an object that cannot be marked after a deletion,
// records of unknown kinds turned into real objects, a section that
// overflows its 16-bit count; the patrol stops unmarked after opening, an
// enemy that Escape could not drop, objects placed outside a small level
// and the view there never cleared, the object under the pointer shown off
// the grid.
#include <gtest/gtest.h>

#include "editor/frame.h"
#include "editor/open.h"
#include "editor/place.h"
#include "editor/pointer.h"
#include "editor/state.h"
#include "editor/undo.h"
#include "editor/view.h"
#include "editor_fixture.h"
#include "exit_catcher.h"
#include "level/levelfile.h"
#include "shell/keycodes.h"

namespace {

class EditorMends : public EditorWorld {
protected:
    void open(const std::string &path)
    {
        capture_stdout([&] { open_level(path.c_str()); });
    }
    // Saves to a scratch file and returns its bytes.
    std::vector<unsigned char> saved()
    {
        std::string path = write_level_file(320, 200, 0, 0, {});
        save_level(path.c_str());
        return file_bytes(path);
    }
};

TEST_F(EditorMends, PlacingAtTheLeftAndTopEdgesClampsToZero)
{
    new_level();
    ItemType = 2;
    click(0, 11);
    ASSERT_EQ(LevelData.ItemCount, 1u);
    EXPECT_EQ(LevelData.ItemPos[0].x, 0);
    EXPECT_EQ(LevelData.ItemPos[0].y, 0);
    // It can be marked and deleted like any other object.
    hover(2, 13);
    EXPECT_EQ(DeleteType, 2);
    Delete = 0;
    // An enemy's stops, clicked on the left column and on the tool bar rows.
    place_enemy(100, 100, 0, 100, 40, 3);
    ASSERT_EQ(LevelData.EnemyCount, 1u);
    const TItemPos &e = LevelData.EnemyPos[0];
    EXPECT_EQ(e.Stop1x, 0);
    EXPECT_EQ(e.Stop1y, 89);
    EXPECT_EQ(e.Stop2x, 39);
    EXPECT_EQ(e.Stop2y, 0);
}

TEST_F(EditorMends, OpenedLevelKeepsItsNameAndIdent)
{
    open(write_level_file(320, 200, 0, 0, {}));
    click(100, 100);
    std::vector<unsigned char> b = saved();
    std::vector<unsigned char> name(b.begin() + 6, b.begin() + 26);
    std::vector<unsigned char> want = {'O', 'l', 'd', ' ', 'N', 'a', 'm', 'e'};
    want.resize(20, 0);
    EXPECT_EQ(name, want);
    EXPECT_EQ(b[26], 17);
}

TEST_F(EditorMends, DeletionForgetsTheLastIndex)
{
    new_level(1000, 600);
    click(101, 111);
    click(101, 111);
    ASSERT_EQ(LevelData.BlockCount, 2u);
    hover(105, 115);
    ASSERT_EQ(LastIdent, 0);
    mouse(105, 115, 1);
    edit_level();
    EXPECT_EQ(LevelData.BlockCount, 1u);
    EXPECT_EQ(LastIdent, 1000);
    // The block that moved into index 0 is marked at once.
    hover(105, 115);
    EXPECT_EQ(DeleteType, 0);
    EXPECT_EQ(LastIdent, 0);
}

TEST_F(EditorMends, UnknownKindsAreKeptAsReadAndNeverShown)
{
    std::string path =
        write_level_file(320, 200, 0, 0, {{13, 50, 60, 1, 2, 3, 4}, {2, 10, 20, 0, 0, 0, 0}},
                         {{200, 70, 80, 5, 6, 7, 8}}, {{3, 90, 40, 9, 10, 11, 12}});
    open(path);
    BITMAP *pic = LevelData.LevelBitmap;
    EXPECT_EQ(count_colour(pic, 0, 0, 320, 200, 0) + count_colour(pic, 10, 20, BlockW, BlockH, 22) +
                  count_colour(pic, 0, 0, 16, 8, 125),
              320 * 200)
        << "only the known block and the PS marker are drawn";
    // Not marked (so not deletable) with the pointer over them.
    for (auto [x, y] : {std::pair{55, 75}, {75, 95}, {95, 55}}) {
        hover(x, y);
        EXPECT_EQ(DeleteType, 1000) << x << "," << y;
    }
    Delete = 0;
    click(200, 150);
    std::vector<unsigned char> b = saved();
    const std::vector<unsigned char> records = {
        13,  0, 50,  0, 60,  0, 1, 0, 2,  0, 3,  0, 4,   // unknown block, as read
        2,   0, 10,  0, 20,  0, 0, 0, 0,  0, 0,  0, 0,   //
        0,   0, 199, 0, 139, 0, 0, 0, 0,  0, 0,  0, 0,   // the block placed now
        200, 0, 70,  0, 80,  0, 5, 0, 6,  0, 7,  0, 8,   // unknown enemy
        3,   0, 90,  0, 40,  0, 9, 0, 10, 0, 11, 0, 12}; // unknown item
    ASSERT_EQ(b.size(), 41u + records.size());
    EXPECT_EQ(std::vector<unsigned char>(b.begin() + 41, b.end()), records);
}

TEST_F(EditorMends, NoObjectBeyond65535OfItsKind)
{
    new_level();
    for (auto [pos, count] : {std::pair{&LevelData.BlockPos, &LevelData.BlockCount},
                              {&LevelData.EnemyPos, &LevelData.EnemyCount},
                              {&LevelData.ItemPos, &LevelData.ItemCount}}) {
        free(*pos);
        *pos = (TItemPos *)calloc(65535 + 10, sizeof(TItemPos));
        *count = 65535;
    }
    for (int tool : {0, 1, 2}) {
        ItemType = tool;
        clear(Canvas);
        click(100, 100);
        EXPECT_EQ(count_colour(LevelData.LevelBitmap, 0, 0, 320, 200, 0), 320 * 200) << tool;
        EXPECT_GT(320 * 8 - count_colour(Canvas, 0, 0, 320, 8, 0), 50)
            << "a message in the tool bar row says why";
    }
    EXPECT_EQ(LevelData.BlockCount, 65535u);
    EXPECT_EQ(LevelData.EnemyCount, 65535u);
    EXPECT_EQ(LevelData.ItemCount, 65535u);
}

TEST_F(EditorMends, PatrolStopsAreMarkedFromTheFirstFrame)
{
    open(write_level_file(640, 200, 0, 0, {}, {{0, 100, 100, 60, 100, 200, 100}}));
    capture_stdout([] { prepare_screen(); });
    for (int x : {60, 200}) EXPECT_EQ(count_colour(Canvas, x, 110, 1, 8, 125), 8) << x;
}

TEST_F(EditorMends, EscapeDuringEitherStopDropsTheEnemy)
{
    // Escape typed while the editor waits for the first stop, or for the second.
    const std::vector<std::vector<MouseState>> scripts = {
        {{120, 100, 0, KeyEscape}},
        {{120, 100, 0}, {90, 100, 1}, {90, 100, 0, KeyEscape}},
    };
    for (size_t i = 0; i < scripts.size(); i++) {
        new_level();
        std::vector<unsigned char> bytes = save_bytes(), pixels = picture_pixels();
        std::vector<unsigned char> view(Canvas->line[10], Canvas->line[10] + 320 * 190);
        ItemType = 1;
        mouse(120, 100, 1);
        script(scripts[i]);
        edit_level();
        EXPECT_EQ(LevelData.EnemyCount, 0u) << i;
        EXPECT_EQ(save_bytes(), bytes) << i;
        EXPECT_TRUE(picture_pixels() == pixels) << i << ": the enemy's pixels stay";
        EXPECT_TRUE(std::equal(view.begin(), view.end(), Canvas->line[10])) << i << ": the view";
        EXPECT_EQ(level_edited(), 0) << i;
        EXPECT_EQ(done, 0) << i << ": Escape here does not leave the editor";
    }
}

TEST_F(EditorMends, NothingIsPlacedWhollyOutsideASmallLevel)
{
    // A 100 x 60 level: a click at (210, 40) has P = (209, 29), beside it;
    // at (101, 40) P = (100, 29), just beside it; at (100, 71) P = (99, 60),
    // just below it; at (100, 70) P = (99, 59), on its last pixel.
    struct Case {
        int tool, x, y, placed;
    };
    const Case cases[] = {{0, 210, 40, 0}, {1, 101, 40, 0}, {2, 100, 71, 0},
                          {3, 210, 40, 0}, {0, 100, 70, 1}, {2, 100, 70, 1}};
    for (const Case &c : cases) {
        new_level(100, 60);
        std::vector<unsigned char> bytes = save_bytes();
        ItemType = c.tool;
        clear(Canvas);
        if (c.tool == 1)
            place_enemy(c.x, c.y, 50, 40, 60, 40);
        else
            click(c.x, c.y);
        EXPECT_EQ(save_bytes() != bytes, c.placed) << c.tool << " at " << c.x << "," << c.y;
        EXPECT_EQ(level_edited(), c.placed) << c.tool << " at " << c.x << "," << c.y;
        EXPECT_EQ(count_colour(Canvas, 0, 0, 320, 8, 240) > 50, !c.placed)
            << "a message in the tool bar row says why";
    }
}

TEST_F(EditorMends, PlayerStartMovedFromBeyondTheLevelUndoes)
{
    // The start box of this file lies wholly outside the picture, so the
    // move's undo record keeps no pixels of it.
    open(write_level_file(100, 60, 300, 20, {{0, 10, 10, 0, 0, 0, 0}}));
    std::vector<unsigned char> bytes = save_bytes(), pixels = picture_pixels();
    ItemType = 3;
    click(30, 40);
    EXPECT_EQ(Player.x, 29u);
    ASSERT_EQ(undo_step(), 1);
    EXPECT_EQ(save_bytes(), bytes);
    EXPECT_TRUE(picture_pixels() == pixels);
}

TEST_F(EditorMends, ViewBeyondASmallLevelIsPaintedEachTime)
{
    new_level(100, 60);
    view_copy();
    // An enemy whose second stop lies beyond the level's right edge, then deleted.
    place_enemy(21, 21, 50, 30, 200, 30);
    ASSERT_EQ(LevelData.EnemyCount, 1u);
    EXPECT_EQ(count_colour(Canvas, 199, 29, 1, 8, 125), 8) << "the stop beyond the edge is marked";
    hover(25, 25);
    mouse(25, 25, 1);
    edit_level();
    ASSERT_EQ(LevelData.EnemyCount, 0u);
    EXPECT_EQ(count_colour(Canvas, 100, 10, 220, 190, OutsideColour), 220 * 190);
    EXPECT_EQ(count_colour(Canvas, 0, 70, 100, 130, OutsideColour), 100 * 130);
    EXPECT_EQ(count_colour(Canvas, 0, 10, 100, 60, OutsideColour), 0);
}

TEST_F(EditorMends, WithTheGridTheObjectIsShownWhereItWillBePlaced)
{
    new_level(1000, 600);
    LevelData.xoff = 100;
    LevelData.yoff = 37;
    Grid = 1;
    restore_pointer_sprite();
    // P = (100 - 1 + 50, 37 - 11 + 60) = (149, 86), on the grid (144, 80):
    // frame pixel (44, 53). The block is 16 x 12 in colour 20.
    mouse(50, 60);
    compose_frame();
    EXPECT_EQ(count_colour(Frame, 44, 53, BlockW, BlockH, 20), BlockW * BlockH);
    EXPECT_EQ(count_colour(Frame, 0, 10, 320, 190, 20), BlockW * BlockH);
    EXPECT_EQ(count_colour(Canvas, 0, 10, 320, 190, 20), 0) << "on the frame only";
    // The dotted lines on level columns and rows that are multiples of 16:
    // column 112 at frame column 12, row 48 at frame row 21.
    EXPECT_EQ(count_colour(Frame, 12, 10, 1, 190, 7), 95);
    EXPECT_EQ(count_colour(Frame, 0, 21, 320, 1, 7), 160);
    EXPECT_EQ(count_colour(Frame, 13, 10, 1, 190, 7), 0);
    // The click places it there.
    click(50, 60);
    ASSERT_EQ(LevelData.BlockCount, 1u);
    EXPECT_EQ(LevelData.BlockPos[0].x, 144);
    EXPECT_EQ(LevelData.BlockPos[0].y, 80);
    release_frame();
}

} // namespace
