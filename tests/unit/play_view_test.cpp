// The level window and the status line, checked against the library's own
// blit and masked_blit on real memory bitmaps.
#include <gtest/gtest.h>

#include <cstring>

#include "level/globals.h"
#include "play/play.h"
#include "play/stats.h"
#include "shell/settings.h"

namespace {

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_globals();
        Vir1 = create_bitmap(320, 200);
        reference = create_bitmap(320, 200);
    }
    void TearDown() override
    {
        destroy_bitmap(Vir1);
        destroy_bitmap(reference);
        if (LevelData.LevelBitmap) destroy_bitmap(LevelData.LevelBitmap);
        if (LevelData.LevelBackgr) destroy_bitmap(LevelData.LevelBackgr);
    }
    // A level whose backdrop and blocks are patterned, the blocks with holes of colour 0.
    void make_level(unsigned w, unsigned h)
    {
        LevelData.Length = w;
        LevelData.Height = h;
        LevelData.LevelBackgr = create_bitmap(w, h);
        LevelData.LevelBitmap = create_bitmap(w, h);
        for (unsigned y = 0; y < h; y++)
            for (unsigned x = 0; x < w; x++) {
                putpixel(LevelData.LevelBackgr, x, y, 1 + (x + 3 * y) % 90);
                putpixel(LevelData.LevelBitmap, x, y, (x * 7 + y * 5) % 3 ? 0 : 150 + (x + y) % 50);
            }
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
        blit(LevelData.LevelBackgr, reference, c.xoff, c.yoff, 0, 10, 320, 190);
        masked_blit(LevelData.LevelBitmap, reference, c.xoff, c.yoff, 0, 10, 320, 190);
        EXPECT_EQ(differing_view_pixels(), 0)
            << c.w << "x" << c.h << " at " << c.xoff << "," << c.yoff;
        destroy_bitmap(LevelData.LevelBitmap);
        destroy_bitmap(LevelData.LevelBackgr);
        LevelData.LevelBitmap = LevelData.LevelBackgr = nullptr;
    }
}

TEST_F(ViewTest, StatusLinePaintsOnlyItsTextCellsAndTheLine)
{
    make_level(320, 200);
    strcpy(LevelData.Name, "Test Level 6");
    Player.Score = 1250;
    Player.Health = 2;
    clear_to_color(Vir1, 33);
    update_level();
    const char *text = "Test Level 6  Score: 1250  Health: 2";
    clear_to_color(reference, 33);
    textout_ex(reference, font, text, 0, 0, 100, 0);
    int wrong = 0;
    for (int y = 0; y < 9; y++)
        for (int x = 0; x < 320; x++) wrong += getpixel(Vir1, x, y) != getpixel(reference, x, y);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(getpixel(Vir1, (int)strlen(text) * 8 + 3, 4), 33) << "right of the text stays";
    EXPECT_EQ(getpixel(Vir1, 5, 8), 33) << "row 8 is not drawn";
    for (int x = 0; x < 320; x++) ASSERT_EQ(getpixel(Vir1, x, 9), 100);
}

TEST_F(ViewTest, TheTimerSettingShowsTheLevelsTimeAtTheRightEnd)
{
    make_level(320, 200);
    strcpy(LevelData.Name, "Test Level 6");
    LevelFrames = 4321;
    for (int timer : {0, 1}) {
        TimerSetting = timer;
        clear_to_color(Vir1, 33);
        update_level();
        clear_to_color(reference, 33);
        textout_ex(reference, font, "Test Level 6  Score: 0  Health: 0", 0, 0, 100, 0);
        if (timer) textout_right_ex(reference, font, "1:01.72", 320, 0, 100, 0);
        int wrong = 0;
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 320; x++)
                wrong += getpixel(Vir1, x, y) != getpixel(reference, x, y);
        EXPECT_EQ(wrong, 0) << "timer " << timer;
    }
    TimerSetting = 0;
    LevelFrames = 0;
}

} // namespace
