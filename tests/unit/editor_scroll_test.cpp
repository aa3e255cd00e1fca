// Scrolling the editor view, growing the level with Ctrl, and its limits.
#include <gtest/gtest.h>

#include "editor/state.h"
#include "editor/view.h"
#include "editor_fixture.h"

namespace {

class EditorScroll : public EditorWorld {
protected:
    // Sets the view and the held keys, then runs the scroll rules once.
    void scroll(unsigned xoff, unsigned yoff, int left, int right, int up, int down, int shifts)
    {
        LevelData.xoff = xoff;
        LevelData.yoff = yoff;
        LevelData.xdec = left;
        LevelData.xinc = right;
        LevelData.ydec = up;
        LevelData.yinc = down;
        key_shifts = shifts;
        scroll_view();
    }
};

TEST_F(EditorScroll, ArrowsStepOnePixelWithinTheLevel)
{
    new_level(700, 500);
    struct Case {
        unsigned xoff, yoff;
        int left, right, up, down, shifts;
        unsigned want_x, want_y;
    };
    const Case cases[] = {
        {10, 10, 1, 0, 0, 0, 0, 9, 10},
        {0, 10, 1, 0, 0, 0, 0, 0, 10},
        {10, 10, 0, 0, 1, 0, 0, 10, 9},
        {10, 0, 0, 0, 1, 0, 0, 10, 0},
        {10, 10, 0, 1, 0, 0, 0, 11, 10},
        {379, 10, 0, 1, 0, 0, 0, 380, 10},
        {380, 10, 0, 1, 0, 0, 0, 380, 10},  // right end: xoff + 320 = Length
        {10, 299, 0, 0, 0, 1, 0, 10, 300},
        {10, 300, 0, 0, 0, 1, 0, 10, 300},  // bottom end is Height - 200
        {10, 10, 1, 1, 0, 0, 0, 10, 10},    // both held: one back, one on
        {0, 10, 1, 1, 0, 0, 0, 1, 10},
        {10, 10, 1, 0, 1, 0, 7, 9, 9},      // left and up ignore modifiers
        {10, 10, 0, 1, 0, 1, KB_SHIFT_FLAG, 10, 10},
        {10, 10, 0, 1, 0, 1, KB_ALT_FLAG, 10, 10},
        {10, 10, 0, 1, 0, 1, KB_CTRL_FLAG | KB_SHIFT_FLAG, 10, 10},
        {10, 10, 0, 1, 0, 1, KB_CTRL_FLAG | 0x40, 11, 11}, // only the low four bits count
    };
    for (const Case &c : cases) {
        scroll(c.xoff, c.yoff, c.left, c.right, c.up, c.down, c.shifts);
        EXPECT_EQ(LevelData.xoff, c.want_x) << c.xoff << "," << c.yoff << " shifts " << c.shifts;
        EXPECT_EQ(LevelData.yoff, c.want_y) << c.xoff << "," << c.yoff << " shifts " << c.shifts;
        EXPECT_EQ(LevelData.Length, 700u);
        EXPECT_EQ(LevelData.Height, 500u);
    }
}

TEST_F(EditorScroll, ScrolledViewShowsThePictureAtTheOffset)
{
    new_level(700, 500);
    putpixel(LevelData.LevelBitmap, 100, 50, 33);
    scroll(40, 21, 0, 1, 1, 0, 0);
    EXPECT_EQ(LevelData.xoff, 41u);
    EXPECT_EQ(LevelData.yoff, 20u);
    EXPECT_EQ(getpixel(Canvas, 100 - 41, 50 - 20 + 10), 33);
}

TEST_F(EditorScroll, CtrlGrowsTheLevelAtItsEnd)
{
    new_level();
    for (int row = 0; row < 200; row++) putpixel(LevelData.LevelBitmap, 319, row, 44);
    scroll(0, 0, 0, 1, 0, 0, KB_CTRL_FLAG);
    EXPECT_EQ(LevelData.xoff, 1u);
    EXPECT_EQ(LevelData.Length, 321u);
    EXPECT_EQ(LevelData.LevelBitmap->w, 321);
    EXPECT_EQ(count_colour(LevelData.LevelBitmap, 319, 0, 1, 200, 44), 200);
    EXPECT_EQ(count_colour(LevelData.LevelBitmap, 320, 0, 1, 200, 0), 200);
    EXPECT_EQ(TempBitmap, nullptr);
    scroll(0, 0, 0, 0, 0, 1, KB_CTRL_FLAG);
    EXPECT_EQ(LevelData.yoff, 1u);
    EXPECT_EQ(LevelData.Height, 201u);
    EXPECT_EQ(LevelData.Length, 321u);
    EXPECT_EQ(count_colour(LevelData.LevelBitmap, 319, 0, 1, 200, 44), 200);
    // Away from the end, Ctrl scrolls without growing.
    scroll(0, 0, 0, 1, 0, 0, KB_CTRL_FLAG);
    EXPECT_EQ(LevelData.Length, 321u);
    EXPECT_EQ(LevelData.xoff, 1u);
}

TEST_F(EditorScroll, GrowthStopsAt65535Wide)
{
    new_level(65534, 200);
    scroll(65214, 0, 0, 1, 0, 0, KB_CTRL_FLAG);
    EXPECT_EQ(LevelData.xoff, 65215u);
    EXPECT_EQ(LevelData.Length, 65535u);
    scroll(65215, 0, 0, 1, 0, 0, KB_CTRL_FLAG);
    EXPECT_EQ(LevelData.xoff, 65215u);
    EXPECT_EQ(LevelData.Length, 65535u);
    scroll(65215, 0, 0, 1, 0, 0, 0);
    EXPECT_EQ(LevelData.xoff, 65215u);
}

TEST_F(EditorScroll, GrowthStopsAt65535High)
{
    new_level(320, 65534);
    scroll(0, 65334, 0, 0, 0, 1, KB_CTRL_FLAG);
    EXPECT_EQ(LevelData.yoff, 65335u);
    EXPECT_EQ(LevelData.Height, 65535u);
    scroll(0, 65335, 0, 0, 0, 1, KB_CTRL_FLAG);
    EXPECT_EQ(LevelData.yoff, 65335u);
    EXPECT_EQ(LevelData.Height, 65535u);
}

TEST_F(EditorScroll, PlainArrowsStopAtTheLimitsOfAWideLevel)
{
    new_level(65535, 200);
    scroll(65214, 0, 0, 1, 0, 0, 0);
    EXPECT_EQ(LevelData.xoff, 65215u);
    scroll(65215, 0, 0, 1, 0, 0, 0);
    EXPECT_EQ(LevelData.xoff, 65215u);
}

TEST_F(EditorScroll, LetterKeysAndEscape)
{
    new_level();
    gKey = 0x011B;
    command_key();
    EXPECT_EQ(done, 1);
    done = 0;
    for (int other : {0x1245, 0x2044, 0x1F53, 0x2146, 0x3062}) {
        gKey = other;
        command_key();
        EXPECT_EQ(done, 0);
    }
    ItemType = 1;
    EXPECT_EQ(tool_width(), EnemyW);
    EXPECT_EQ(tool_height(), EnemyH);
    ItemType = 3;
    EXPECT_EQ(tool_width(), 16);
    EXPECT_EQ(tool_height(), 8);
}

TEST_F(EditorScroll, PointerSpriteChangesOnlyWhenCrossingRowTen)
{
    new_level();
    struct Step {
        int y, draw_before, want;
    };
    for (Step s : {Step{10, 1, 0}, Step{10, 0, 0}, Step{11, 0, 1}, Step{11, 1, 1}, Step{0, 1, 0}}) {
        draw = s.draw_before;
        mouse(50, s.y);
        pointer_sprite();
        EXPECT_EQ(draw, s.want) << s.y;
    }
}

} // namespace
