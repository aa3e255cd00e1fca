// Key-code translation and the keyboard callback's effect on the records.
#include <gtest/gtest.h>

#include "level/globals.h"
#include "shell/input.h"
#include "shell/keycodes.h"

namespace {

TEST(KeyCodes, LibraryKeysBecomePcScanCodes)
{
    struct {
        int allegro, pc;
    } cases[] = {{KEY_ESC, 0x01},   {KEY_E, 0x12},     {KEY_S, 0x1F},     {KEY_F, 0x21},
                 {KEY_B, 0x30},     {KEY_D, 0x20},     {KEY_UP, 0x48},    {KEY_8_PAD, 0x48},
                 {KEY_DOWN, 0x50},  {KEY_2_PAD, 0x50}, {KEY_LEFT, 0x4B},  {KEY_4_PAD, 0x4B},
                 {KEY_RIGHT, 0x4D}, {KEY_6_PAD, 0x4D}, {KEY_ENTER, 0x1C}, {0, 0}};
    for (auto c : cases) EXPECT_EQ(pc_scancode(c.allegro), c.pc) << "key " << c.allegro;
    EXPECT_EQ(pc_keycode(KEY_ESC << 8 | 27), 283);
    EXPECT_EQ(pc_keycode(KEY_B << 8 | 'b'), 12386);
    EXPECT_EQ(pc_keycode(KEY_B << 8 | 'B'), 0x3042);
    EXPECT_EQ(pc_keycode(KEY_E << 8 | 'e'), 0x1265);
}

class KeyReleaseTest : public ::testing::Test {
protected:
    void SetUp() override { reset_globals(); }
    static void press(int code) { KeyRelease(code); }
    static void release(int code) { KeyRelease(code | 0x80); }
};

TEST_F(KeyReleaseTest, PairedKeysShareOneFlag)
{
    press(0x1F);
    EXPECT_EQ(Player.xdec, 1);
    EXPECT_EQ(Player.Dir, 1);
    press(0x4B);
    release(0x4B);
    EXPECT_EQ(Player.xdec, 0) << "the release of Left clears the flag although S is held";
    press(0x1F);
    press(0x21);
    EXPECT_EQ(Player.xdec, 1);
    EXPECT_EQ(Player.xinc, 1);
    EXPECT_EQ(Player.Dir, 0);
    EXPECT_EQ(gFastKey, 0x21);
    release(0x21);
    EXPECT_EQ(gFastKey, 0xA1);
}

TEST_F(KeyReleaseTest, JumpStartsOnlyFromTheGround)
{
    Player.x = 40;
    Player.y = 90;
    JumpPathNum = 33;
    Player.fall = 1;
    press(0x12);
    EXPECT_EQ(Player.jump, 0);
    Player.fall = 0;
    press(0x48);
    EXPECT_EQ(Player.jump, 1);
    EXPECT_EQ(JumpPathNum, 0);
    EXPECT_EQ(Player.jumpx, 40u);
    EXPECT_EQ(Player.jumpy, 90u);
    JumpPathNum = 12;
    press(0x12);
    EXPECT_EQ(JumpPathNum, 12) << "no new jump while one rises";
    EXPECT_EQ(LevelData.ydec, 0) << "no scroll request in play";
}

TEST_F(KeyReleaseTest, EditorArrowsAreScrollRequests)
{
    Design = 1;
    struct {
        int code;
        std::atomic<int> *flag;
    } arrows[] = {{0x4B, &LevelData.xdec},
                  {0x4D, &LevelData.xinc},
                  {0x48, &LevelData.ydec},
                  {0x50, &LevelData.yinc}};
    for (auto a : arrows) {
        press(a.code);
        EXPECT_EQ(*a.flag, 1) << a.code;
        release(a.code);
        EXPECT_EQ(*a.flag, 0) << a.code;
    }
    EXPECT_EQ(Player.xdec, 0);
    EXPECT_EQ(Player.xinc, 0);
}

} // namespace
