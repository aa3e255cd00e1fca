// Faults found by using the editor: an object lost at the left edge, a level
// renamed by opening it, an object that cannot be marked after a deletion,
// records of unknown kinds turned into real objects, a section that
// overflows its 16-bit count.
#include <gtest/gtest.h>

#include "editor/open.h"
#include "editor/place.h"
#include "editor/state.h"
#include "editor_fixture.h"
#include "exit_catcher.h"
#include "level/levelfile.h"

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

} // namespace
