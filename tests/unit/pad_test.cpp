// The pad in play, read from the library's own joy[] state as get_input
// leaves it after poll_joystick(): stick and d-pad as the arrow keys, the
// first button as jump, the start button as the Pause key, beside the keys
// and by their rules; and the window's own keys.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>

#include "level/globals.h"
#include "shell/input.h"
#include "shell/keycodes.h"

namespace {

TEST(WindowKeys, FullscreenAndPause)
{
    EXPECT_TRUE(fullscreen_key(KEY_F11, 0));
    EXPECT_TRUE(fullscreen_key(KEY_F11, KB_ALT_FLAG));
    EXPECT_TRUE(fullscreen_key(KEY_ENTER, KB_ALT_FLAG));
    EXPECT_TRUE(fullscreen_key(KEY_ENTER, KB_ALT_FLAG | KB_NUMLOCK_FLAG));
    EXPECT_FALSE(fullscreen_key(KEY_ENTER, 0));
    EXPECT_FALSE(fullscreen_key(KEY_ENTER, KB_CTRL_FLAG));
    EXPECT_FALSE(fullscreen_key(KEY_F10, KB_ALT_FLAG));
    EXPECT_TRUE(pause_key(KEY_PAUSE));
    EXPECT_FALSE(pause_key(KEY_P));

    install_key_callback();
    pause_requests();
    // The X11 driver gives every second press of Pause as a release.
    keyboard_lowlevel_callback(KEY_PAUSE);
    keyboard_lowlevel_callback(KEY_PAUSE | 0x80);
    EXPECT_EQ(pause_requests(), 2);
    EXPECT_EQ(pause_requests(), 0);
}

// One pad laid out as the usual Linux pads are: the left stick, the
// triggers and the right stick in pairs, the d-pad as the last pair;
// eleven buttons, start the eighth.
class Pad : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_globals();
        joyen = 1;
        std::memset(&joy[0], 0, sizeof joy[0]);
        joy[0].num_sticks = 4;
        for (int s = 0; s < 4; s++) joy[0].stick[s].num_axis = 2;
        joy[0].num_buttons = 11;
        num_joysticks = 1;
        pause_requests();
        // Keys that earlier tests left pressed let go of their holds.
        for (int code : {0x1F, 0x21, 0x4B, 0x4D}) KeyRelease(code | 0x80);
    }
    void TearDown() override
    {
        std::memset(&joy[0], 0, sizeof joy[0]);
        joy[0].num_sticks = 4;
        frame();
        num_joysticks = 0;
        PlayPaused = 0;
        pause_requests();
        reset_globals();
    }
    // The start of a play frame: input read, pad polled and mapped.
    static void frame()
    {
        gKey = 0;
        get_input();
    }
    static void stick(int s, int left, int right)
    {
        joy[0].stick[s].axis[0].d1 = left;
        joy[0].stick[s].axis[0].d2 = right;
    }
};

TEST_F(Pad, StickAndDpadAreTheArrowKeys)
{
    for (int s : {0, 3}) {
        SCOPED_TRACE(s == 0 ? "left stick" : "d-pad");
        stick(s, 1, 0);
        frame();
        EXPECT_EQ(Player.xdec, 1);
        EXPECT_EQ(Player.Dir, 1);
        stick(s, 0, 1);
        frame();
        EXPECT_EQ(Player.xdec, 0);
        EXPECT_EQ(Player.xinc, 1);
        EXPECT_EQ(Player.Dir, 0);
        stick(s, 0, 0);
        frame();
        EXPECT_EQ(Player.xinc, 0);
    }
    // A trigger at rest reads as fully one way: the pair it is in is not a
    // direction.
    stick(1, 1, 0);
    stick(2, 0, 1);
    frame();
    EXPECT_EQ(Player.xdec, 0);
    EXPECT_EQ(Player.xinc, 0);
}

TEST_F(Pad, PadAndKeysHoldEachOther)
{
    KeyRelease(0x1F); // S held
    stick(0, 1, 0);
    frame();
    stick(0, 0, 0);
    frame();
    EXPECT_EQ(Player.xdec, 1) << "letting go of the stick leaves the key's hold";
    KeyRelease(0x1F | 0x80);
    EXPECT_EQ(Player.xdec, 0);

    stick(3, 0, 1);
    frame();
    KeyRelease(0x4D);        // Right pressed
    KeyRelease(0x4D | 0x80); // and let go
    EXPECT_EQ(Player.xinc, 1) << "letting go of the key leaves the pad's hold";
    stick(3, 0, 0);
    frame();
    EXPECT_EQ(Player.xinc, 0);

    // The keys keep their own rules: S and Left share one hold.
    stick(0, 1, 0);
    frame();
    KeyRelease(0x1F);
    KeyRelease(0x4B);
    KeyRelease(0x4B | 0x80);
    EXPECT_EQ(Player.xdec, 1) << "the stick still holds left";
    stick(0, 0, 0);
    frame();
    EXPECT_EQ(Player.xdec, 0) << "the release of Left let go of S's hold too";
}

TEST_F(Pad, AKeyLetGoInTheEditorHoldsNothingInTheNextTestPlay)
{
    Design = 1;
    TestPlay = 1;
    KeyRelease(0x4D); // Right held when test-play ends
    TestPlay = 0;
    KeyRelease(0x4D | 0x80); // and let go in the editor
    EXPECT_EQ(LevelData.xinc, 0);
    TestPlay = 1;
    stick(0, 0, 1);
    frame();
    stick(0, 0, 0);
    frame();
    EXPECT_EQ(Player.xinc, 0) << "the key's hold ended with its release";
    TestPlay = 0;
    Design = 0;
}

TEST_F(Pad, FirstButtonJumpsAsUpDoes)
{
    Player.x = 40;
    Player.y = 90;
    Player.fall = 1;
    joy[0].button[0].b = 1;
    frame();
    EXPECT_EQ(Player.jump, 0) << "no jump while falling";
    Player.fall = 0;
    JumpPathNum = 17;
    frame();
    EXPECT_EQ(Player.jump, 1);
    EXPECT_EQ(JumpPathNum, 0);
    EXPECT_EQ(Player.jumpx, 40u);
    JumpPathNum = 12;
    frame();
    EXPECT_EQ(JumpPathNum, 12) << "no new jump while one rises";
    Player.jump = 0;
    frame();
    EXPECT_EQ(JumpPathNum, 0) << "held, it jumps again as soon as the player stands";
    Player.jump = 0;
    PlayPaused = 1;
    frame();
    KeyRelease(0x48);
    EXPECT_EQ(Player.jump, 0) << "no jump while paused, from the pad or the keys";
}

TEST_F(Pad, StartButtonIsThePauseKey)
{
    joy[0].button[7].b = 1;
    frame();
    frame();
    EXPECT_EQ(pause_requests(), 1) << "a press, held for two frames";
    joy[0].button[7].b = 0;
    frame();
    joy[0].button[7].b = 1;
    frame();
    EXPECT_EQ(pause_requests(), 1);
    EXPECT_EQ(Player.jump, 0);
}

TEST_F(Pad, NoPadOrTheEditorChangesNothing)
{
    stick(0, 1, 0);
    joy[0].button[0].b = 1;
    joy[0].button[7].b = 1;
    num_joysticks = 0;
    frame();
    EXPECT_EQ(Player.xdec, 0);
    EXPECT_EQ(Player.jump, 0);
    EXPECT_EQ(pause_requests(), 0);
    num_joysticks = 1;
    Design = 1;
    frame();
    EXPECT_EQ(Player.xdec, 0);
    EXPECT_EQ(LevelData.xdec, 0);
    EXPECT_EQ(Player.jump, 0);
    Design = 0;
}

} // namespace
