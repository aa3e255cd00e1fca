// Items: collection from each side of the player's box, two in one frame,
// no collection while overlapping, and the rising score.
#include "play/play.h"
#include "play_fixture.h"

namespace {

class ItemTest : public PlayWorld {
protected:
    void floor_level(unsigned item_count)
    {
        make_level(640, 300, {{0, 200, 640, 100}}, 0, item_count);
        put_player(200, 176);
    }
};

TEST_F(ItemTest, CollectedWhenTouchedFromEachSide)
{
    // The player's box is 16 x 24 at level (200, 176); items are 12 x 12.
    struct Case {
        // The player covers columns 200 to 215 and rows 176 to 199. An item counts as touched when
        // its edge lies directly against one of those sides: at column 216 it does, at 217 one
        // free column is left. Touching only at a corner or overlapping gives nothing.
        const char *name;
        long ix, iy;
        int kind;
        unsigned long score;
    } cases[] = {
        {"above the head", 202, 176 - 12, 0, 25},
        {"at the right side", 216, 180, 1, 50},
        {"at the left side", 200 - 12, 190, 2, 75},
        {"under the feet", 210, 200, 0, 25},
        {"corner only", 216, 176 - 12, 0, 0},
        {"one pixel apart", 217, 180, 0, 0},
        {"overlapping", 205, 180, 1, 0},
    };
    for (const Case &c : cases) {
        TearDown();
        SetUp();
        floor_level(1);
        put_item(0, c.kind, c.ix, c.iy);
        // Called directly instead of through frame(), so nothing moves before the check.
        player_touch_items();
        EXPECT_EQ(Player.Score, c.score) << c.name;
        // A score of 0 in the table also means that the item must stay visible.
        EXPECT_EQ(items[0].Visible, c.score ? 0 : 1) << c.name;
    }
}

TEST_F(ItemTest, TwoItemsInOneFrameAreBothScored)
{
    floor_level(2);
    put_item(0, 0, 216, 180);
    // Columns 188 to 199 touch the player's left side while the first item touches its right: 25 +
    // 75 = 100.
    put_item(1, 2, 188, 180);
    frame();
    EXPECT_EQ(items[0].Visible, 0);
    EXPECT_EQ(items[1].Visible, 0);
    EXPECT_EQ(Player.Score, 100u);
}

TEST_F(ItemTest, WalkingAndJumpingIntoItemsCollectsThem)
{
    floor_level(2);
    put_item(0, 1, 240, 186);
    // The item's bottom edge is at 130 + 12 = 142, so the head meets it after rising 34 of a
    // jump's 42 rows.
    put_item(1, 0, 204, 130);
    Player.xinc = 1;
    for (int i = 0; i < 40; i++) frame();
    EXPECT_EQ(items[0].Visible, 0);
    Player.xinc = 0;
    Player.xdec = 1;
    for (int i = 0; i < 40; i++) frame();
    Player.xdec = 0;
    // The way back must end at the starting column, or the jump would not pass under the second
    // item.
    ASSERT_EQ(player_lx(), 200);
    press_jump();
    for (int i = 0; i < 60; i++) frame();
    EXPECT_EQ(items[1].Visible, 0);
    EXPECT_EQ(Player.jump, 1) << "the head touch does not end the rise";
    EXPECT_EQ(Player.Score, 75u);
}

TEST_F(ItemTest, AnItemOverlappingTheStartStaysUntilTouchedAgain)
{
    floor_level(1);
    put_item(0, 0, 204, 186);
    for (int i = 0; i < 10; i++) frame();
    EXPECT_EQ(items[0].Visible, 1);
    // Walking out to the right, the player's left edge meets the item's
    // right edge at level column 216, in the 17th frame.
    Player.xinc = 1;
    for (int i = 0; i < 16; i++) frame();
    EXPECT_EQ(items[0].Visible, 1);
    frame();
    EXPECT_EQ(items[0].Visible, 0);
}

TEST_F(ItemTest, ScoreRisesTenRowsAboveTheSpriteFor40Frames)
{
    floor_level(1);
    // The item is drawn from row 160 of Vir1, 10 below its level row, in colour 70 + 1 for kind 1.
    put_item(0, 1, 100, 150);
    clear(Vir1);
    update_items();
    EXPECT_EQ(getpixel(Vir1, 105, 165), 71);
    items[0].Visible = 0;
    int shown = 0, top_row = -1;
    for (int i = 0; i < 50; i++) {
        // Clearing before each pass keeps the score drawn in an earlier one from being counted
        // again.
        clear(Vir1);
        update_items();
        int drawn = 0;
        for (int y = 0; y < 200; y++)
            for (int x = 100; x < 140; x++)
                if (getpixel(Vir1, x, y) == 125) {
                    // Only the first pass sets top_row, as the score rises afterwards. It has to
                    // start in rows 150 to 159, the ten rows just above the sprite.
                    if (i == 0 && (top_row < 0 || y < top_row)) top_row = y;
                    drawn = 1;
                }
        shown += drawn;
    }
    EXPECT_EQ(shown, 40);
    EXPECT_GE(top_row, 150);
    EXPECT_LT(top_row, 160);
}

} // namespace
