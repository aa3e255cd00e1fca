// Scrolling the editor view, growing the level with Ctrl, and its limits.
#include <gtest/gtest.h>

#include <climits>

#include "editor/loop.h"
#include "editor/picture.h"
#include "editor/pointer.h"
#include "editor/state.h"
#include "editor/view.h"
#include "editor_fixture.h"
#include "level/levelfile.h"
#include "level/levelmemory.h"

namespace {

// Drives the editor's scroll rules one pass at a time and checks the view offset, the level size
// and the picture behind them. The view is 320 x 200, so an offset ends at Length - 320 or Height
// - 200; Ctrl with right or down at that end adds one pixel to the level and steps onto it. Growth
// has three limits: the memory budget, 65535 pixels a side, and the spare room in PictureStore,
// beyond which a new store is needed. Two tests stand apart, covering command keys with tool sizes
// and the pointer's draw flag.
class EditorScroll : public EditorWorld {
protected:
    // Sets the view and the held keys, then runs the scroll rules once.
    void scroll(unsigned xoff, unsigned yoff, int left, int right, int up, int down, int shifts)
    {
        // Every input of the pass is overwritten, so a key held in one call does not carry over
        // into the next.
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
    // At 700 x 500 the ends are 380 and 300. With left and right both held at xoff 0, the left
    // step has nowhere to go and the right one still counts, giving 1. Right and down move with no
    // modifier or with Ctrl alone; Shift or Alt stops them.
    const Case cases[] = {
        {10, 10, 1, 0, 0, 0, 0, 9, 10},
        {0, 10, 1, 0, 0, 0, 0, 0, 10},
        {10, 10, 0, 0, 1, 0, 0, 10, 9},
        {10, 0, 0, 0, 1, 0, 0, 10, 0},
        {10, 10, 0, 1, 0, 0, 0, 11, 10},
        {379, 10, 0, 1, 0, 0, 0, 380, 10},
        {380, 10, 0, 1, 0, 0, 0, 380, 10}, // right end: xoff + 320 = Length
        {10, 299, 0, 0, 0, 1, 0, 10, 300},
        {10, 300, 0, 0, 0, 1, 0, 10, 300}, // bottom end is Height - 200
        {10, 10, 1, 1, 0, 0, 0, 10, 10},   // both held: one back, one on
        {0, 10, 1, 1, 0, 0, 0, 1, 10},
        {10, 10, 1, 0, 1, 0, 7, 9, 9}, // left and up ignore modifiers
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
    // The view starts ten rows down on Canvas, below the tool bar, so level point (100, 50)
    // appears at (59, 40).
    EXPECT_EQ(getpixel(Canvas, 100 - 41, 50 - 20 + 10), 33);
}

TEST_F(EditorScroll, CtrlGrowsTheLevelAtItsEnd)
{
    new_level();
    for (int row = 0; row < 200; row++) putpixel(LevelData.LevelBitmap, 319, row, 44);
    // A new 320 x 200 level fills the view, so offset 0 is already the right end and the first
    // step has to grow it.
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
    // Length is 321 by now, so offset 0 is one short of the end and the step needs no new column.
    EXPECT_EQ(LevelData.Length, 321u);
    EXPECT_EQ(LevelData.xoff, 1u);
}

TEST_F(EditorScroll, GrowthKeepsWithinTheLevelMemoryBudget)
{
    // Room for two more columns, not for the spare room a picture usually has.
    set_level_memory_budget(bitmap_bytes(322, 200));
    // Made after the budget is set, so the first picture is already held to it.
    new_level();
    scroll(0, 0, 0, 1, 0, 0, KB_CTRL_FLAG);
    EXPECT_EQ(LevelData.Length, 321u) << "growth takes only what it needs";
    scroll(1, 0, 0, 1, 0, 0, KB_CTRL_FLAG);
    EXPECT_EQ(LevelData.Length, 322u);
    // Offset 2 is the end of a 322-wide level, so this step would need column 323; the offset
    // stays put along with the length.
    scroll(2, 0, 0, 1, 0, 0, KB_CTRL_FLAG);
    set_level_memory_budget(0);
    EXPECT_EQ(LevelData.Length, 322u) << "a step beyond the budget is refused";
    EXPECT_EQ(LevelData.xoff, 2u);
}

TEST_F(EditorScroll, GrowthStopsAt65535Wide)
{
    new_level(65534, 200);
    // 65214 + 320 = 65534, the right end, so this step adds the last column allowed. 65535 is also
    // the most that the file's two length bytes can hold.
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
    // 65334 + 200 = 65534, the same situation at the bottom end.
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
    // Cleared by hand so that the loop shows whether one of the other keys sets it.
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
    // Rows 0 to 10 give 0 and rows from 11 on give 1, whatever draw held before; both sides of the
    // border are tried from either value.
    for (Step s : {Step{10, 1, 0}, Step{10, 0, 0}, Step{11, 0, 1}, Step{11, 1, 1}, Step{0, 1, 0}}) {
        draw = s.draw_before;
        mouse(50, s.y);
        pointer_sprite();
        EXPECT_EQ(draw, s.want) << s.y;
    }
}

TEST_F(EditorScroll, GrowthIntoRoomGivesWhatOnePixelGrowthGave)
{
    new_level();
    // The colours run from 1 to 200 and never reach 0, so an old pixel lost to blank space is sure
    // to show up as a difference.
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            putpixel(LevelData.LevelBitmap, x, y, 1 + (x * 7 + y * 3) % 200);
    // A separate copy, since growing may replace the level's bitmap.
    BITMAP *start = create_bitmap(320, 200);
    blit(LevelData.LevelBitmap, start, 0, 0, 0, 0, 320, 200);
    // Held Ctrl+Right for 700 passes and Ctrl+Down for 450: several new rooms.
    LevelData.xinc = 1;
    key_shifts = KB_CTRL_FLAG;
    // The view stays at the end after each step, so every pass grows by one: 320 + 700 = 1020, and
    // below 200 + 450 = 650.
    for (int i = 0; i < 700; i++) scroll_view();
    LevelData.xinc = 0;
    LevelData.yinc = 1;
    for (int i = 0; i < 450; i++) scroll_view();
    LevelData.yinc = 0;
    key_shifts = 0;
    ASSERT_EQ(LevelData.Length, 1020u);
    ASSERT_EQ(LevelData.Height, 650u);
    BITMAP *pic = LevelData.LevelBitmap;
    EXPECT_EQ(pic->w, 1020);
    EXPECT_EQ(pic->h, 650);
    // The clip rectangle has to follow the size, or drawing would be cut at the old edge or run
    // into the spare room.
    EXPECT_EQ(pic->cl, 0);
    EXPECT_EQ(pic->ct, 0);
    EXPECT_EQ(pic->cr, 1020);
    EXPECT_EQ(pic->cb, 650);
    int differ = 0;
    // Mismatches are summed so that a failure gives one message instead of up to 663,000.
    for (int y = 0; y < 650; y++)
        for (int x = 0; x < 1020; x++)
            differ += getpixel(pic, x, y) != (x < 320 && y < 200 ? getpixel(start, x, y) : 0);
    EXPECT_EQ(differ, 0) << "the old picture in the top left, colour 0 elsewhere";
    destroy_bitmap(start);
    // Drawing at the edge stays within Length x Height.
    ASSERT_NE(PictureStore, nullptr);
    ASSERT_GT(PictureStore->w, 1020);
    ASSERT_GT(PictureStore->h, 650);
    // The block straddles both edges. Its colour, 20, must not appear in the store's column 1020
    // or row 650, just outside the picture.
    masked_blit(Texture[0].Bitmap, pic, 0, 0, 1015, 645, BlockW, BlockH);
    EXPECT_EQ(count_colour(PictureStore, 1020, 645, 1, 5, 20), 0);
    EXPECT_EQ(count_colour(PictureStore, 1015, 650, 5, 1, 20), 0);
    // The file is the one that one-pixel growth wrote: only the size differs
    // from the level as it was.
    std::vector<unsigned char> grown = save_bytes();
    // Only the size fields are put back, so the second save describes the same level at its old
    // size.
    LevelData.Length = 320;
    LevelData.Height = 200;
    std::vector<unsigned char> want = save_bytes();
    // Bytes 27 to 30 are length and height, high byte first: 1020 is 3, 252 and 650 is 2, 138.
    want[27] = 1020 >> 8, want[28] = 1020 & 0xFF, want[29] = 650 >> 8, want[30] = 650 & 0xFF;
    EXPECT_EQ(grown, want);
}

TEST_F(EditorScroll, RoomAtTheLargestAreasKeepsSpaceInTheGrowingDirection)
{
    new_level();
    struct Case {
        unsigned w, h, grown_w, grown_h;
    };
    // 2 GB pictures, just within the library's int-sized bitmaps.
    for (Case c : {Case{32767, 64000, 32767, 64001}, Case{64000, 32767, 64001, 32767}}) {
        // The previous picture goes first, so two of these 2 GB stores are not held at once.
        release_picture();
        LevelData.LevelBitmap = new_picture(c.w, c.h);
        ASSERT_NE(LevelData.LevelBitmap, nullptr);
        LevelData.Length = c.w;
        LevelData.Height = c.h;
        BITMAP *room = PictureStore;
        // Multiplied as long long, because an int product past INT_MAX would overflow before it
        // could be compared.
        EXPECT_LE((long long)room->w * room->h, INT_MAX);
        ASSERT_EQ(resize_picture(c.grown_w, c.grown_h), 1);
        EXPECT_EQ(PictureStore, room) << c.w << " x " << c.h << ": grown within its room";
        // Only the side that grew moves on, by 2 to 101 pixels over the starting size. The same
        // store pointer afterwards means no step had to allocate another one.
        for (int i = 0; i < 100; i++)
            resize_picture(c.w + (c.grown_w - c.w) * (2 + i), c.h + (c.grown_h - c.h) * (2 + i));
        EXPECT_EQ(PictureStore, room) << "and further on";
    }
}

} // namespace
