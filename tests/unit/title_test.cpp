// The title on the shipped levels: left alone, it plays the shipped demos
// behind the game's name; a key returns to the title, whose Escape then
// quits; the demos keep no records. A settings page opened from it stays
// on the screen while open.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "frame_sums.h"
#include "game/demo.h"
#include "game/overlay.h"
#include "game/records.h"
#include "game/series.h"
#include "game/title.h"
#include "level/globals.h"
#include "play/play.h"
#include "play/stats.h"
#include "records_scratch.h"
#include "resets.h"
#include "shell/exits.h"
#include "shell/input.h"
#include "shell/keycodes.h"
#include "stderr_capture.h"

namespace {

// The keys the title reads: none while the attract mode has played fewer
// than 100 frames, then one key to end it, then Escape on the title.
int Sent = 0;

int keys_waiting()
{
    return LevelFrames >= 100 || Sent > 0;
}

int next_key()
{
    return Sent++ == 0 ? static_cast<int>(KeyLowerX) : static_cast<int>(KeyEscape);
}

// The shipped levels' series and images, the title's world.
class Title : public ::testing::Test {
protected:
    void SetUp() override
    {
        forget_records();
        stderr_of([] { load_series("series.txt"); });
        ASSERT_FALSE(Series.empty());
        load_play_world(Series[0].Path.c_str());
        screen = create_bitmap(320, 200);
        FrameWait = 0;
        SeriesLevel = 0;
    }
    void TearDown() override
    {
        set_key_hooks(nullptr, nullptr);
        AttractMs = 20000;
        FrameWait = 1;
        FramePresent = 1;
        release_play_world();
        destroy_bitmap(screen);
        screen = nullptr;
        Series.clear();
        SeriesLevel = -1;
        reset_demo();
        reset_all();
    }
};

TEST_F(Title, LeftAloneItPlaysTheShippedDemosBehindItsName)
{
    FramePresent = 0;
    AttractMs = 50;
    Sent = 0;
    set_key_hooks(keys_waiting, next_key);
    EXPECT_EQ(title_screen(), TitleQuit);
    set_key_hooks(nullptr, nullptr);
    EXPECT_GE(LevelFrames, 100u) << "a demo played behind the title";
    EXPECT_EQ(Sent, 2) << "a key ended it, Escape on the title quit";
    EXPECT_FALSE(demo_playing());
    EXPECT_EQ(find_record(Series[0].Info.Hash), nullptr) << "no records";
}

// The keys of a visit to the Controls page from the title: down to its
// entry, in, keys the page does nothing with, back, and Escape; and at each
// key read, whether the screen showed the page (its box's top edge).
const int PageKeys[] = {ScanDown << 8, ScanDown << 8, ScanDown << 8, KeyEnter, KeyLowerX,
                        KeyLowerX,     KeyLowerX,     KeyBackspace,  KeyEscape};
size_t PageKey = 0;
std::vector<int> PageShown;

int page_keys_waiting()
{
    return 1;
}

int next_page_key()
{
    int edge = 1;
    for (int x = 4; x <= 315; x++) edge &= getpixel(screen, x, 14) == TextColour;
    PageShown.push_back(edge);
    return PageKeys[PageKey++];
}

// While the page is open it stays on the screen between its passes; the
// title's own picture comes back only once the page is left.
TEST_F(Title, ASettingsPageStaysShownWhileOpen)
{
    PageKey = 0;
    PageShown.clear();
    set_key_hooks(page_keys_waiting, next_page_key);
    EXPECT_EQ(title_screen(), TitleQuit);
    ASSERT_EQ(PageKey, std::size(PageKeys));
    const std::vector<int> want = {0, 0, 0, 0, 1, 1, 1, 1, 0};
    EXPECT_EQ(PageShown, want) << "the page at each key read, from the first Down on";
}

} // namespace
