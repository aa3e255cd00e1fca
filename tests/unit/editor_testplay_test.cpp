// Test-play from the editor: the real play loop on the level as it stands,
// from its start or from the pointer, with the sound layer on its silent
// device; afterwards the level, the picture and the view are as they were.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <functional>

#include "editor/open.h"
#include "editor/place.h"
#include "editor/state.h"
#include "editor/testplay.h"
#include "editor/view.h"
#include "editor_fixture.h"
#include "exit_catcher.h"
#include "game/panel.h"
#include "level/levelbuild.h"
#include "level/levelfile.h"
#include "level/levelmemory.h"
#include "play/controls.h"
#include "play/options.h"
#include "play/play.h"
#include "shell/input.h"
#include "shell/keycodes.h"
#include "shell/midas.h"

namespace {

// Called by the play loop's key poll once a frame, with the frame's number;
// returns 1 to end play with Escape.
std::function<int(int)> OnFrame;
int Frame = 0;
int EscapeSent = 0;

int frame_keypressed()
{
    if (EscapeSent) return 0;
    if (OnFrame(Frame++)) EscapeSent = 1;
    return EscapeSent;
}

int frame_readkey()
{
    return KeyEscape;
}

class EditorTestPlay : public EditorWorld {
protected:
    void SetUp() override
    {
        EditorWorld::SetUp();
        make_play_pictures();
        MIDASstartup();
        MIDASforceDriver("nosound", "");
        ASSERT_EQ(MIDASinit(), 1);
        ASSERT_EQ(MIDASopenChannels(9), 1);
        testmod = MIDASloadModule("testmod.mod");
        ASSERT_NE(testmod, nullptr);
        MIDASsetTimerCallbacks(120000, 1, WaitRefr, nullptr, nullptr);
        ASSERT_EQ(MIDASallocAutoEffectChannels(4), 1);
        Frame = EscapeSent = 0;
        PanelHoldMs = 0;
        set_key_hooks(frame_keypressed, frame_readkey);
    }
    void TearDown() override
    {
        set_key_hooks(nullptr, nullptr);
        PanelHoldMs = 500;
        release_test_play();
        MIDASfreeModule(testmod);
        MIDASclose();
        MIDASforceDriver(nullptr, nullptr);
        free_play_pictures();
        EditorWorld::TearDown();
    }
    // An opened level 700 x 400: a floor, an enemy on it, an item, and an
    // enemy of no known kind.
    void open_test_level()
    {
        std::vector<FileRec> floor;
        for (int x = 0; x < 700; x += BlockW) floor.push_back({0, x, 300, 0, 0, 0, 0});
        std::string path = write_level_file(700, 400, 40, 250, floor,
                                            {{2, 300, 276, 250, 0, 400, 0}, {9, 1, 2, 3, 4, 5, 6}},
                                            {{1, 120, 280, 0, 0, 0, 0}});
        capture_stdout([&] {
            open_level(path.c_str());
            prepare_screen();
        });
    }
    // Everything of the editor's level that test-play must leave as it was.
    struct Kept {
        std::vector<unsigned char> bytes, pixels;
        unsigned xoff, yoff, px, py;
        BITMAP *picture;
        TItemPos *enemies;
    };
    static Kept keep()
    {
        Kept k;
        k.bytes = save_bytes();
        k.pixels = picture_pixels();
        k.xoff = LevelData.xoff;
        k.yoff = LevelData.yoff;
        k.px = Player.x;
        k.py = Player.y;
        k.picture = LevelData.LevelBitmap;
        k.enemies = LevelData.EnemyPos;
        return k;
    }
    static void expect_kept(const Kept &k)
    {
        Kept now = keep();
        EXPECT_EQ(now.bytes, k.bytes);
        EXPECT_TRUE(now.pixels == k.pixels) << "the level picture changed";
        EXPECT_EQ(now.xoff, k.xoff);
        EXPECT_EQ(now.yoff, k.yoff);
        EXPECT_EQ(now.px, k.px);
        EXPECT_EQ(now.py, k.py);
        EXPECT_EQ(now.picture, k.picture);
        EXPECT_EQ(now.enemies, k.enemies);
        EXPECT_EQ(LevelData.LevelBackgr, nullptr);
        EXPECT_EQ(LevelData.LevelMask, nullptr);
        EXPECT_EQ(play_options().test_play, 0);
        EXPECT_EQ(LevelData.xinc + LevelData.xdec + LevelData.yinc + LevelData.ydec, 0);
    }
};

TEST_F(EditorTestPlay, F5PlaysTheLevelFromItsStartAndChangesNothing)
{
    open_test_level();
    LevelData.xoff = 200;
    LevelData.yoff = 100;
    Kept before = keep();
    int walked = 0;
    OnFrame = [&](int frame) {
        if (frame == 0) {
            EXPECT_EQ(play_options().test_play, 1);
            EXPECT_EQ(LevelData.xoff, 0u);
            EXPECT_EQ(LevelData.yoff, 0u);
            EXPECT_EQ(Player.x, 40u);
            EXPECT_EQ(Player.y, 250u);
            EXPECT_EQ(Player.Health, 3);
            EXPECT_NE(LevelData.LevelBitmap, before.picture) << "play has a picture of its own";
            EXPECT_EQ(LevelData.EnemyCount, 2u);
            EXPECT_EQ(LevelData.EnemyPos[0].Visible, 1);
            EXPECT_EQ(LevelData.EnemyPos[0].WalkDelay, 3);
            EXPECT_EQ(LevelData.EnemyPos[1].Visible + LevelData.EnemyPos[1].ident, 0)
                << "a record of no known kind is an empty slot, as in play";
            EXPECT_EQ(mask_cell(305 * 700 + 10), 1) << "the floor is solid";
            EXPECT_EQ(mask_cell(250 * 700 + 10), 0);
            KeyRelease(0x4D);
            EXPECT_EQ(Player.xinc, 1) << "Right walks, as in play";
            EXPECT_EQ(LevelData.xinc, 0);
        }
        if (frame == 60) {
            walked = Player.x - 40;
            KeyRelease(0x4D | 0x80);
        }
        return frame == 80;
    };
    capture_stdout([] { test_play(0); });
    EXPECT_GT(walked, 40) << "the player walked right in the play frames";
    EXPECT_GT(Frame, 80);
    for (const TSndSample &s : SndSample) EXPECT_NE(s.Sample, 0u) << "the effects are loaded";
    // The last play frame: the status line with the level's name over the view.
    EXPECT_GT(count_colour(Vir1, 0, 0, 8 * 8, 8, 100), 40);
    EXPECT_GT(count_colour(Vir1, 0, 10, 320, 190, 3), 1000) << "the backdrop is tiled";
    expect_kept(before);
}

TEST_F(EditorTestPlay, ShiftF5StartsAtThePointerAndADeathRestartsThere)
{
    open_test_level();
    LevelData.xoff = 300;
    LevelData.yoff = 90;
    mouse(101, 151);
    Kept before = keep();
    // P = (300 - 1 + 101, 90 - 11 + 151) = (400, 230).
    OnFrame = [&](int frame) {
        if (frame == 0) {
            EXPECT_EQ(LevelData.xoff, 300u);
            EXPECT_EQ(LevelData.yoff, 90u);
            EXPECT_EQ(Player.x, 100u);
            EXPECT_EQ(Player.y, 140u);
        }
        if (frame == 5) {
            LevelData.xoff = 0;
            LevelData.yoff = 0;
            player_die();
            EXPECT_EQ(LevelData.xoff, 300u);
            EXPECT_EQ(LevelData.yoff, 90u);
            EXPECT_EQ(Player.x, 100u);
            EXPECT_EQ(Player.y, 140u);
        }
        return frame == 6;
    };
    capture_stdout([] { test_play(1); });
    EXPECT_EQ(Frame, 7);
    EXPECT_EQ(play_options().restart_xoff + play_options().restart_yoff, 0u);
    expect_kept(before);
}

TEST_F(EditorTestPlay, EffectThatDoesNotLoadRefusesWithAMessage)
{
    open_test_level();
    Kept before = keep();
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir("/tmp"), 0);
    OnFrame = [](int) { return 1; };
    test_play(0);
    ASSERT_EQ(chdir(here), 0);
    EXPECT_EQ(Frame, 0) << "play never ran";
    EXPECT_GT(count_colour(Canvas, 0, 0, 320, 8, 240), 50) << "the tool bar row says why";
    expect_kept(before);
    // Once the effects load, test-play runs.
    test_play(0);
    EXPECT_EQ(Frame, 1);
}

TEST_F(EditorTestPlay, TooLittleMemoryRefusesWithAMessage)
{
    open_test_level();
    Kept before = keep();
    // Room for the editor's picture, not for play's three level-sized buffers beside it.
    set_level_memory_budget(bitmap_bytes(1100, 600) + bitmap_bytes(700, 400));
    OnFrame = [](int) { return 1; };
    test_play(0);
    set_level_memory_budget(0);
    EXPECT_EQ(Frame, 0) << "play never ran";
    EXPECT_GT(count_colour(Canvas, 0, 0, 320, 8, 240), 50) << "the tool bar row says why";
    expect_kept(before);
}

// The key each pass of test-play reads, by the pass's number (0: none).
std::function<int(int)> KeyOf;

int script_waiting()
{
    return 1;
}

int script_read()
{
    return KeyOf(Frame++);
}

TEST_F(EditorTestPlay, TheGoalsPanelOrTheMenusRestartEndsARun)
{
    open_test_level();
    LevelData.xoff = 380;
    mouse(300, 151);
    Kept before = keep();
    set_key_hooks(script_waiting, script_read);
    // From P = (679, ...), Right held: the right end at the fifth frame.
    // The panel takes no key but going on; Enter returns to the editor.
    int panel_pass = -1;
    KeyOf = [&](int pass) {
        if (pass == 0) KeyRelease(0x4D);
        if (panel_pass < 0 && PlayPaused) panel_pass = pass;
        if (pass == 20) KeyRelease(0x4D | 0x80);
        return pass == 20 ? KeyLowerX : pass == 25 ? KeyEnter : pass > 25 ? KeyEscape : 0;
    };
    capture_stdout([] { test_play(1); });
    EXPECT_EQ(Frame, 26) << "going on from the panel ended test-play";
    EXPECT_GT(panel_pass, 0);
    EXPECT_LE(panel_pass, 6);
    expect_kept(before);

    // The pause menu's Restart level plays the level again from the same
    // place; Escape then ends it.
    Frame = 0;
    std::vector<unsigned> starts;
    KeyOf = [&](int pass) {
        if (pass == 0 || pass == 10) starts.push_back(Player.x + LevelData.xoff);
        if (pass == 3) Player.x = Player.x - 30;
        const int keys[] = {0, 0, 0, 0, KeyLowerP, ScanDown << 8, KeyEnter};
        return pass < 7 ? keys[pass] : pass < 10 ? 0 : KeyEscape;
    };
    capture_stdout([] { test_play(1); });
    EXPECT_EQ(starts, (std::vector<unsigned>{679, 679})) << "the restart begins where the run did";
    EXPECT_EQ(Frame, 11);
    expect_kept(before);
}

} // namespace
