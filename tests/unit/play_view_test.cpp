// The level window and the status line, checked against the library's own
// blit and masked_blit on real memory bitmaps.
#include <gtest/gtest.h>

#include <cstring>

#include "level/globals.h"
#include "play/play.h"
#include "play/stats.h"
#include "play_fixture.h"
#include "resets.h"
#include "shell/settings.h"

namespace {

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_all();
        Vir1 = create_bitmap(320, 200);
        reference = create_bitmap(320, 200);
    }
    void TearDown() override
    {
        destroy_bitmap(Vir1);
        destroy_bitmap(reference);
        release_level();
    }
    // A level whose backdrop and blocks are patterned, the blocks with holes
    // of colour 0; its picture, the blocks over the backdrop, in LevelBitmap.
    void make_level(unsigned w, unsigned h)
    {
        LevelData.Length = w;
        LevelData.Height = h;
        backdrop = create_bitmap(w, h);
        blocks = create_bitmap(w, h);
        for (unsigned y = 0; y < h; y++)
            for (unsigned x = 0; x < w; x++) {
                putpixel(backdrop, x, y, 1 + (x + 3 * y) % 90);
                putpixel(blocks, x, y, (x * 7 + y * 5) % 3 ? 0 : 150 + (x + y) % 50);
            }
        LevelData.LevelBitmap = create_bitmap(w, h);
        blit(backdrop, LevelData.LevelBitmap, 0, 0, 0, 0, w, h);
        masked_blit(blocks, LevelData.LevelBitmap, 0, 0, 0, 0, w, h);
    }
    void release_level()
    {
        for (BITMAP *b : {LevelData.LevelBitmap, backdrop, blocks})
            if (b) destroy_bitmap(b);
        LevelData.LevelBitmap = backdrop = blocks = nullptr;
    }
    int differing_view_pixels()
    {
        int wrong = 0;
        for (int y = 10; y < 200; y++)
            for (int x = 0; x < 320; x++)
                wrong += getpixel(Vir1, x, y) != getpixel(reference, x, y);
        return wrong;
    }
    BITMAP *reference;
    BITMAP *backdrop = nullptr, *blocks = nullptr;
};

TEST_F(ViewTest, WindowMatchesTheLibrarysCopies)
{
    struct {
        unsigned w, h, xoff, yoff;
    } cases[] = {{320, 200, 0, 0},
                 {800, 300, 480, 100},
                 {800, 300, 123, 7},
                 {200, 150, 0, 0},
                 {321, 201, 1, 1}};
    for (auto c : cases) {
        make_level(c.w, c.h);
        LevelData.xoff = c.xoff;
        LevelData.yoff = c.yoff;
        clear_to_color(Vir1, 33);
        clear_to_color(reference, 33);
        update_level();
        blit(backdrop, reference, c.xoff, c.yoff, 0, 10, 320, 190);
        masked_blit(blocks, reference, c.xoff, c.yoff, 0, 10, 320, 190);
        EXPECT_EQ(differing_view_pixels(), 0)
            << c.w << "x" << c.h << " at " << c.xoff << "," << c.yoff;
        release_level();
    }
}

TEST_F(ViewTest, StatusLinePaintsItsWholeRowAndTheLine)
{
    make_level(320, 200);
    strcpy(LevelData.Name, "Test Level 6");
    Player.Score = 1250;
    Player.Health = 2;
    clear_to_color(Vir1, 33);
    update_level();
    const char *text = "Test Level 6  Score: 1250  Health: 2";
    clear_to_color(reference, 0);
    textout_ex(reference, font, text, 0, 0, 100, 0);
    int wrong = 0;
    for (int y = 0; y < 9; y++)
        for (int x = 0; x < 320; x++) wrong += getpixel(Vir1, x, y) != getpixel(reference, x, y);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(getpixel(Vir1, (int)strlen(text) * 8 + 3, 4), 0) << "right of the text is painted";
    EXPECT_EQ(getpixel(Vir1, 5, 8), 0) << "row 8 is painted";
    for (int x = 0; x < 320; x++) ASSERT_EQ(getpixel(Vir1, x, 9), 100);
}

// The clock has its own place at the right end: the status text keeps out
// of it (the name cut short first), so no figure runs into the time.
TEST_F(ViewTest, TheTimerSettingShowsTheLevelsTimeInAPlaceOfItsOwn)
{
    make_level(320, 200);
    LevelFrames = 4321;
    const struct {
        const char *name;
        unsigned long score;
        int timer;
        const char *left; // the text left of the clock's place
    } cases[] = {
        {"Test Level 6", 0, 0, "Test Level 6  Score: 0  Health: 3"},
        {"Vorkan Hills", 0, 1, "Vorkan Hil  Score: 0  Health: 3"},
        {"Frost Well", 0, 1, "Frost Well  Score: 0  Health: 3"},
        {"Deep Mines", 1250, 1, "Deep Mi  Score: 1250  Health: 3"},
        {"A name of 19 chars!", 1234567890, 1, "A  Score: 1234567890  Health: 3"},
    };
    for (const auto &c : cases) {
        strcpy(LevelData.Name, c.name);
        Player.Score = c.score;
        Player.Health = 3;
        TimerSetting = c.timer;
        clear_to_color(Vir1, 33);
        update_level();
        clear_to_color(reference, 0);
        textout_ex(reference, font, c.left, 0, 0, 100, 0);
        if (c.timer) {
            rectfill(reference, 320 - 9 * 8, 0, 319, 8, 0);
            textout_right_ex(reference, font, "1:01.72", 320, 0, 100, 0);
        }
        int wrong = 0;
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 320; x++)
                wrong += getpixel(Vir1, x, y) != getpixel(reference, x, y);
        EXPECT_EQ(wrong, 0) << c.name << ", timer " << c.timer;
    }
    TimerSetting = 0;
    LevelFrames = 0;
}

// A level scrolled down with the player, an enemy and an item partly above
// the view, and an item's score rising over the status line, after a frame
// that left pixels in rows 0-8: the status row holds its text on colour 0
// and the line, nothing else; what lies in the view's rows is drawn.
class StatusRow : public PlayWorld {};

TEST_F(StatusRow, SpritesAboveTheViewLeaveTheStatusRowClean)
{
    make_level(320, 400, {{0, 380, 320, 20}}, 1, 2);
    LevelData.yoff = 100;
    put_player(200, 95);
    put_enemy(0, 0, 250, 96);
    put_item(0, 0, 300, 94);
    put_item(1, 1, 280, 104);
    items[1].Visible = 0; // collected: its score is printed 10 rows above it
    strcpy(LevelData.Name, "Deep");
    rectfill(Vir1, 0, 0, 319, 8, 33);
    frame();
    BITMAP *want = create_bitmap(320, 10);
    clear_to_color(want, 0);
    textout_ex(want, font, "Deep  Score: 0  Health: 3", 0, 0, 100, 0);
    hline(want, 0, 9, 319, 100);
    int wrong = 0;
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 320; x++) wrong += getpixel(Vir1, x, y) != getpixel(want, x, y);
    destroy_bitmap(want);
    EXPECT_EQ(wrong, 0) << "pixels of the status row not the status line's";
    EXPECT_EQ(getpixel(Vir1, 303, 10), 70) << "the item's part in the view";
    EXPECT_EQ(getpixel(Vir1, 253, 10), 50) << "the enemy's part in the view";
    EXPECT_EQ(getpixel(Vir1, 203, 10), 40) << "the player's part in the view";
}

} // namespace
