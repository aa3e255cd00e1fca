// The crossing check in the editor: c runs the search a slice a pass on the
// level as it stands, leaving the editor's level, picture and view as they
// are between the passes; it ends with the way's dots over the view and its
// jittered replays' figure, or the furthest place marked; c again or Escape stops it, Escape
// leaving the editor running.
#include <gtest/gtest.h>

#include "editor/check.h"
#include "editor/frame.h"
#include "editor/loop.h"
#include "editor/naming.h"
#include "editor/open.h"
#include "editor/route.h"
#include "editor/state.h"
#include "editor/testplay.h"
#include "editor/toolbar.h"
#include "editor/view.h"
#include "editor_fixture.h"
#include "exit_catcher.h"
#include "shell/keycodes.h"

namespace {

class EditorCheck : public EditorWorld {
protected:
    void SetUp() override
    {
        EditorWorld::SetUp();
        make_play_pictures();
        // One state of the search a pass.
        CheckSliceMs = 0;
        CheckStepStates = 1;
    }
    void TearDown() override
    {
        reset_crossing_check();
        release_test_play();
        free_play_pictures();
        EditorWorld::TearDown();
    }
    // An opened level 700 x 300 with a floor at row 150, the start on it,
    // and a wall of blocks from the top to the floor at column `wall` (none
    // for 0); the view 100 columns in.
    void open_floor(int wall)
    {
        // A level opened before goes with the world it was opened in.
        if (opened++) {
            TearDown();
            SetUp();
        }
        std::vector<FileRec> blocks;
        for (int x = 0; x < 700; x += BlockW) blocks.push_back({0, x, 150, 0, 0, 0, 0});
        for (int y = 0; wall && y < 150; y += BlockH) blocks.push_back({0, wall, y, 0, 0, 0, 0});
        const std::string path = write_level_file(700, 300, 40, 100, blocks);
        capture_stdout([&] {
            open_level(path.c_str());
            prepare_screen();
        });
        LevelData.xoff = 100;
    }
    int opened = 0;
    static void key(int code)
    {
        gKey = code;
        command_key();
    }
    // The editor's side that no pass of the check may change.
    struct Side {
        std::vector<unsigned char> bytes, pixels;
        unsigned xoff, yoff, px, py;
        BITMAP *picture;
        TItemPos *enemies;
        bool operator==(const Side &o) const
        {
            return bytes == o.bytes && pixels == o.pixels && xoff == o.xoff && yoff == o.yoff &&
                   px == o.px && py == o.py && picture == o.picture && enemies == o.enemies;
        }
    };
    static Side side()
    {
        return {save_bytes(), picture_pixels(), LevelData.xoff,        LevelData.yoff,
                Player.x,     Player.y,         LevelData.LevelBitmap, LevelData.EnemyPos};
    }
    // Runs passes of the check until it ends; returns how many it took.
    static int run_check()
    {
        const Side before = side();
        int passes = 0;
        while (crossing_check_running() && passes < 100000) {
            crossing_check_pass();
            passes++;
            EXPECT_TRUE(side() == before) << "after pass " << passes;
            EXPECT_EQ(LevelData.LevelMask, nullptr);
        }
        return passes;
    }
};

TEST_F(EditorCheck, TheWayOrTheFurthestPlaceIsShownAndTheLevelIsAsItWas)
{
    const struct {
        int wall;
        int shown;
        const char *notice;
    } cases[] = {{0, 1, "Crossed in "}, {400, 2, "No crossing: furthest at "}};
    for (const auto &c : cases) {
        open_floor(c.wall);
        const Side before = side();
        key(KeyLowerC);
        ASSERT_TRUE(crossing_check_running());
        EXPECT_GT(run_check(), 1) << "the search ran over several passes";
        EXPECT_FALSE(crossing_check_running());
        EXPECT_EQ(route_shown(), c.shown) << c.wall;
        EXPECT_TRUE(side() == before);
        EXPECT_EQ(notice_text().rfind(c.notice, 0), 0u) << notice_text();
        if (c.shown == 1) {
            // Then its jittered replays: on flat ground every one crosses.
            EXPECT_NE(notice_text().find(" frames, fair 100 %"), std::string::npos)
                << notice_text();
        }
        // The dots or the mark lie over the view, in colours of their own.
        compose_frame();
        const int colour = c.shown == 1 ? 250 : 240;
        EXPECT_GT(count_colour(Frame, 0, 10, 320, 190, colour), 4) << notice_text();
    }
}

TEST_F(EditorCheck, CAgainOrEscapeStopsItAndAnEditDropsTheWay)
{
    for (int stop : {KeyLowerC, KeyEscape}) {
        open_floor(0);
        const Side before = side();
        key(KeyLowerC);
        crossing_check_pass();
        ASSERT_TRUE(crossing_check_running());
        key(stop);
        EXPECT_FALSE(crossing_check_running());
        EXPECT_EQ(done, 0) << "Escape stopped the check, not the editor";
        EXPECT_EQ(route_shown(), 0);
        EXPECT_TRUE(side() == before);
    }
    key(KeyLowerC);
    run_check();
    ASSERT_EQ(route_shown(), 1);
    key(KeyLowerN); // a new name is an edit
    for (int code : {0x1E61, static_cast<int>(KeyEnter)}) {
        gKey = code;
        name_key();
    }
    EXPECT_EQ(route_shown(), 0) << "the way of the level as it was";
}

} // namespace
