// The title's attract mode on the shipped levels: left alone, the title
// plays the shipped demos behind the game's name; a key returns to the
// title, whose Escape then quits; the demos keep no records.
#include <gtest/gtest.h>

#include "game/demo.h"
#include "game/records.h"
#include "game/series.h"
#include "game/title.h"
#include "level/globals.h"
#include "level/loadlevel.h"
#include "level/textures.h"
#include "play/play.h"
#include "play/stats.h"
#include "records_scratch.h"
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

TEST(Title, LeftAloneItPlaysTheShippedDemosBehindItsName)
{
    reset_globals();
    forget_records();
    Design = 1;
    load_textures();
    Design = 0;
    stderr_of([] { load_series("series.txt"); });
    ASSERT_FALSE(Series.empty());
    load_level(Series[0].Path.c_str());
    play_setup();
    screen = create_bitmap(320, 200);
    FrameWait = 0;
    FramePresent = 0;
    AttractMs = 50;
    Sent = 0;
    SeriesLevel = 0;
    set_key_hooks(keys_waiting, next_key);
    EXPECT_EQ(title_screen(), TitleQuit);
    set_key_hooks(nullptr, nullptr);
    EXPECT_GE(LevelFrames, 100u) << "a demo played behind the title";
    EXPECT_EQ(Sent, 2) << "a key ended it, Escape on the title quit";
    EXPECT_FALSE(demo_playing());
    EXPECT_EQ(find_record(Series[0].Info.Hash), nullptr) << "no records";
    AttractMs = 20000;
    FrameWait = 1;
    FramePresent = 1;
    unload_level();
    remove_textures();
    if (Dat) unload_datafile(Dat);
    destroy_bitmap(Vir1);
    destroy_bitmap(screen);
    screen = nullptr;
    Series.clear();
    SeriesLevel = -1;
    reset_demo();
    reset_globals();
}

} // namespace
