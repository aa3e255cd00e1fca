// The pad in play, a virtual pad of SDL's game controller API read as
// get_input reads the pads each frame: stick and d-pad as the arrow keys,
// the first button as jump, the start button as the Pause key, beside the
// keys and by their rules, or the inputs the player bound; pads plugged in
// and out mid-play, several at once, and one that only the settings
// folder's gamecontrollerdb.txt makes a pad; and the window's own keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/controls_page.h"
#include "game/menukeys.h"
#include "game/pause.h"
#include "level/globals.h"
#include "play/controls.h"
#include "play/options.h"
#include "resets.h"
#include "settings_scratch.h"
#include "shell/bindings.h"
#include "shell/input.h"
#include "shell/keycodes.h"
#include "virtual_pad.h"

namespace {

// A press or release of an SDL key, as the event pump hands it on.
void key(SDL_Keycode sym, int down)
{
    SDL_KeyboardEvent e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.keysym.sym = sym;
    input_key_event(e);
}

TEST(WindowKeys, FullscreenAndPause)
{
    EXPECT_TRUE(fullscreen_key(SDLK_F11, 0));
    EXPECT_TRUE(fullscreen_key(SDLK_F11, KMOD_LALT));
    EXPECT_TRUE(fullscreen_key(SDLK_RETURN, KMOD_LALT));
    EXPECT_TRUE(fullscreen_key(SDLK_RETURN, KMOD_RALT | KMOD_NUM));
    EXPECT_FALSE(fullscreen_key(SDLK_RETURN, 0));
    EXPECT_FALSE(fullscreen_key(SDLK_RETURN, KMOD_LCTRL));
    EXPECT_FALSE(fullscreen_key(SDLK_F10, KMOD_LALT));
    EXPECT_TRUE(pause_key(SDLK_PAUSE));
    EXPECT_FALSE(pause_key(SDLK_p));

    reset_input();
    // Two presses of Pause, each let go again.
    for (int k = 0; k < 2; k++) {
        key(SDLK_PAUSE, 1);
        key(SDLK_PAUSE, 0);
    }
    EXPECT_EQ(pause_requests(), 2);
    EXPECT_EQ(pause_requests(), 0);
    reset_input();
}

// One pad of SDL's game controller API, attached as a virtual device.
class Pad : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_all();
        joyen = 1;
        open_pads();
        Index = attach_virtual_pad("test pad");
        ASSERT_GE(Index, 0) << SDL_GetError();
        Device = SDL_JoystickOpen(Index);
        ASSERT_NE(Device, nullptr);
        frame();
        ASSERT_TRUE(pads_open()) << "the pad was not opened from its event";
    }
    void TearDown() override
    {
        detach();
        close_pads();
        default_bindings();
        reset_all();
    }
    // Takes the pad away; the next frame lets go of it.
    void detach()
    {
        if (Index < 0) return;
        SDL_JoystickClose(Device);
        SDL_JoystickDetachVirtual(Index);
        Index = -1;
        frame();
        EXPECT_FALSE(pads_open()) << "the pad was not let go when it went away";
    }
    // The start of a play frame: input read, pad polled and mapped.
    static void frame()
    {
        gKey = 0;
        get_input();
    }
    void axis(SDL_GameControllerAxis a, int value) { SDL_JoystickSetVirtualAxis(Device, a, value); }
    void button(SDL_GameControllerButton b, int down)
    {
        SDL_JoystickSetVirtualButton(Device, b, down);
    }
    // The left stick (0) or the d-pad (3) to the left, the right or the middle.
    void stick(int s, int left, int right)
    {
        if (s == 0) {
            axis(SDL_CONTROLLER_AXIS_LEFTX, left ? -32768 : right ? 32767 : 0);
        } else {
            button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, left);
            button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, right);
        }
    }

    int Index = -1;
    SDL_Joystick *Device = nullptr;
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
    // Triggers pulled all the way, the stick a little off the middle: no
    // direction.
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    axis(SDL_CONTROLLER_AXIS_LEFTX, -9000);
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
    set_play_options({.test_play = 1});
    KeyRelease(0x4D); // Right held when test-play ends
    set_play_options({});
    KeyRelease(0x4D | 0x80); // and let go in the editor
    EXPECT_EQ(LevelData.xinc, 0);
    set_play_options({.test_play = 1});
    stick(0, 0, 1);
    frame();
    stick(0, 0, 0);
    frame();
    EXPECT_EQ(Player.xinc, 0) << "the key's hold ended with its release";
    set_play_options({});
    Design = 0;
}

TEST_F(Pad, MenusTakeEachPressOnce)
{
    PlayPaused = 1;
    button(SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
    frame();
    EXPECT_EQ(menu_command(0), MenuUp);
    frame();
    EXPECT_EQ(menu_command(0), MenuNone) << "held, it moves no further";
    button(SDL_CONTROLLER_BUTTON_DPAD_UP, 0);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    frame();
    EXPECT_EQ(menu_command(0), MenuDown);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    button(SDL_CONTROLLER_BUTTON_A, 1);
    frame();
    EXPECT_EQ(menu_command(1), MenuChoose);
    frame();
    EXPECT_EQ(menu_command(1), MenuNone) << "a button held from play goes on from no panel";
    EXPECT_EQ(Player.jump, 0) << "nor does it jump while play stands";
    PlayPaused = 0;
}

// The menus and pages go by the pad's places, whatever the actions are
// bound to: south chooses, east goes back, the d-pad moves.
TEST_F(Pad, MenusGoByPlacesWhateverIsBound)
{
    ASSERT_TRUE(parse_binding("rightshoulder", 1, PadBinding[ActJump]));
    ASSERT_TRUE(parse_binding("x", 1, PadBinding[ActLeft]));
    PlayPaused = 1;
    const struct {
        SDL_GameControllerButton button;
        int command;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, MenuChoose},
        {SDL_CONTROLLER_BUTTON_B, MenuBack},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, MenuLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, MenuRight},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, MenuNone},
        {SDL_CONTROLLER_BUTTON_X, MenuNone},
    };
    for (auto c : cases) {
        button(c.button, 1);
        frame();
        EXPECT_EQ(menu_command(0), c.command) << c.button;
        button(c.button, 0);
        frame();
    }
    PlayPaused = 0;
}

TEST_F(Pad, FirstButtonJumpsAsUpDoes)
{
    Player.x = 40;
    Player.y = 90;
    Player.fall = 1;
    button(SDL_CONTROLLER_BUTTON_A, 1);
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
    button(SDL_CONTROLLER_BUTTON_START, 1);
    frame();
    frame();
    EXPECT_EQ(pause_requests(), 1) << "a press, held for two frames";
    button(SDL_CONTROLLER_BUTTON_START, 0);
    frame();
    button(SDL_CONTROLLER_BUTTON_START, 1);
    frame();
    EXPECT_EQ(pause_requests(), 1);
    EXPECT_EQ(Player.jump, 0);
}

// While a demo plays back, the controls are locked: the stick, the d-pad,
// the first button and the keys leave the player alone; the start button
// still pauses. Unlocked, the pad's held stick acts again.
TEST_F(Pad, LockedForAPlaybackOnlyTheStartButtonActs)
{
    set_controls_locked(1);
    stick(0, 1, 0);
    button(SDL_CONTROLLER_BUTTON_A, 1);
    button(SDL_CONTROLLER_BUTTON_START, 1);
    frame();
    KeyRelease(ScanRight);
    KeyRelease(ScanE);
    EXPECT_EQ(Player.xdec, 0);
    EXPECT_EQ(Player.xinc, 0);
    EXPECT_EQ(Player.Dir, 0);
    EXPECT_EQ(Player.jump, 0);
    EXPECT_EQ(pause_requests(), 1);
    set_controls_locked(0);
    stick(0, 0, 0);
    frame();
    stick(0, 1, 0);
    frame();
    EXPECT_EQ(Player.xdec, 1);
}

TEST_F(Pad, APressLetGoWithinOneReadIsHeldForThatFrame)
{
    for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_START}) {
        SCOPED_TRACE(b);
        // SDL reads the press, then the release, before the frame asks.
        button(b, 1);
        SDL_GameControllerUpdate();
        button(b, 0);
        PadState p = read_pads();
        EXPECT_EQ(p.jump, b == SDL_CONTROLLER_BUTTON_A);
        EXPECT_EQ(p.start, b == SDL_CONTROLLER_BUTTON_START);
        p = read_pads();
        EXPECT_EQ(p.jump + p.start, 0) << "for one frame only";
    }
}

TEST_F(Pad, NoPadOrTheEditorChangesNothing)
{
    stick(0, 1, 0);
    button(SDL_CONTROLLER_BUTTON_A, 1);
    button(SDL_CONTROLLER_BUTTON_START, 1);
    Design = 1;
    frame();
    EXPECT_EQ(Player.xdec, 0);
    EXPECT_EQ(LevelData.xdec, 0);
    EXPECT_EQ(Player.jump, 0);
    Design = 0;
    detach();
    frame();
    EXPECT_EQ(Player.xdec, 0);
    EXPECT_EQ(Player.jump, 0);
    EXPECT_EQ(pause_requests(), 0);
}

TEST_F(Pad, BoundInputsActAndTheOldOnesNoLonger)
{
    ASSERT_TRUE(parse_binding("b", 1, PadBinding[ActJump]));
    ASSERT_TRUE(parse_binding("lefttrigger, -rightx", 1, PadBinding[ActLeft]));
    ASSERT_TRUE(parse_binding("back", 1, PadBinding[ActPause]));
    button(SDL_CONTROLLER_BUTTON_A, 1);
    stick(3, 1, 0);
    button(SDL_CONTROLLER_BUTTON_START, 1);
    frame();
    EXPECT_EQ(Player.jump, 0) << "south no longer jumps";
    EXPECT_EQ(Player.xdec, 0) << "the d-pad no longer moves";
    EXPECT_EQ(pause_requests(), 0) << "start no longer pauses";
    // A virtual trigger's whole range, -32768 to 32767, is SDL's 0 to 32767.
    button(SDL_CONTROLLER_BUTTON_B, 1);
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 8000);
    button(SDL_CONTROLLER_BUTTON_BACK, 1);
    frame();
    EXPECT_EQ(Player.jump, 1);
    EXPECT_EQ(Player.xdec, 1);
    EXPECT_EQ(pause_requests(), 1);
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -8000);
    frame();
    EXPECT_EQ(Player.xdec, 0) << "a trigger within its first half is let go";
    axis(SDL_CONTROLLER_AXIS_RIGHTX, -30000);
    frame();
    EXPECT_EQ(Player.xdec, 1) << "the right stick's left half";
}

TEST_F(Pad, PadsPluggedInAndOutMidPlay)
{
    install_pause();
    // A second pad, plugged in during play, moves the player at once; both
    // drive the one player.
    const int second = attach_virtual_pad("second pad");
    ASSERT_GE(second, 0) << SDL_GetError();
    SDL_Joystick *device = SDL_JoystickOpen(second);
    SDL_JoystickSetVirtualAxis(device, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    stick(0, 1, 0);
    frame();
    EXPECT_EQ(Player.xinc, 1) << "the pad plugged in did not move the player";
    EXPECT_EQ(Player.xdec, 1) << "the first pad stopped driving the player";
    EXPECT_EQ(update_pause(), 0);

    // The pad in use (the one whose input came last) unplugged: play pauses
    // and what it held is let go.
    stick(0, 0, 0);
    frame();
    SDL_JoystickClose(device);
    SDL_JoystickDetachVirtual(second);
    frame();
    EXPECT_EQ(Player.xinc, 0);
    EXPECT_EQ(update_pause(), 1) << "unplugging the pad in use did not pause";
    button(SDL_CONTROLLER_BUTTON_START, 1);
    frame();
    EXPECT_EQ(update_pause(), 0) << "the other pad's start goes on";
    button(SDL_CONTROLLER_BUTTON_START, 0);
    frame();

    // A pad not in use unplugged changes nothing.
    const int third = attach_virtual_pad("third pad");
    frame();
    button(SDL_CONTROLLER_BUTTON_A, 1);
    frame();
    SDL_JoystickDetachVirtual(third);
    frame();
    EXPECT_EQ(update_pause(), 0);
}

// A joystick that SDL does not know as a game controller, made one by the
// settings folder's gamecontrollerdb.txt: its third button is south. The
// mapping is found under the pad's own GUID, or under the GUID as the
// community's file writes it (no name check sum, no version), among
// thousands of other pads' mappings, of which none is given to SDL; and
// for a joystick plugged in after the start.
class PadMappings : public SettingsFile {};

TEST_F(PadMappings, TheSettingsFoldersMappingsMakeAPad)
{
    reset_globals();
    reset_controls();
    joyen = 1;
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = 2;
    desc.nbuttons = 4;
    desc.vendor_id = 0x1234;
    desc.product_id = 0x5678;
    desc.name = "odd stick";
    // The GUID the stick has, read once from a stick attached for it.
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    char own[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), own, sizeof own);
    SDL_JoystickDetachVirtual(index);
    std::string bare = own;
    bare.replace(4, 4, "0000");
    bare.replace(24, 4, "0000");
    ASSERT_NE(bare, std::string(own)) << "the stick's GUID has a check sum or a version";
    // Nineteen thousand other pads, some 3 MB.
    std::string others;
    for (unsigned i = 0; i < 19000; i++) {
        char guid[33];
        snprintf(guid, sizeof guid, "03000000%08x0000%08x0000", 0x10000u + i, 0x20000u + i);
        others += std::string(guid) + ",Pad " + std::to_string(i) +
                  ",a:b0,b:b1,x:b2,y:b3,back:b6,start:b7,leftshoulder:b4,rightshoulder:b5,"
                  "leftx:a0,lefty:a1,rightx:a3,righty:a4,dpup:h0.1,platform:Linux,\n";
    }
    const struct {
        const char *what;
        std::string guid, before;
        int late;
    } cases[] = {
        {"its own GUID", own, "", 0},
        {"the community's GUID among thousands", bare, others, 0},
        {"plugged in after the start", bare, others, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(Dir / "vkgame" / "gamecontrollerdb.txt")
            << "# a comment\n"
            << c.before << c.guid << ",Odd stick,a:b2,start:b0,leftx:a0,lefty:a1,platform:Linux,\n"
            << c.guid << ",Odd stick elsewhere,a:b1,platform:Windows,\n";
        index = c.late ? -1 : SDL_JoystickAttachVirtualEx(&desc);
        const int mappings = SDL_GameControllerNumMappings();
        open_pads();
        EXPECT_LE(SDL_GameControllerNumMappings(), mappings + 1) << "only the stick's is added";
        if (c.late) {
            EXPECT_FALSE(pads_open());
            index = SDL_JoystickAttachVirtualEx(&desc);
            gKey = 0;
            get_input();
        }
        ASSERT_TRUE(pads_open()) << "the mapping did not make the odd stick a pad";
        SDL_Joystick *device = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
        SDL_JoystickSetVirtualButton(device, 2, 1);
        gKey = 0;
        get_input();
        EXPECT_EQ(Player.jump, 1) << "its third button did not jump";
        SDL_JoystickSetVirtualButton(device, 2, 0);
        Player.jump = 0;
        close_pads();
        SDL_JoystickDetachVirtual(index);
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    reset_controls();
    reset_globals();
}

// The Controls page binding a pad input: the button that chose the row
// binds only once let go and pressed again, and an input no action reads
// (north) is read while the page waits for one.
class PadOnThePage : public SettingsFile {};

TEST_F(PadOnThePage, AnInputPressedAfterTheWaitBeganBindsIt)
{
    reset_globals();
    reset_controls();
    joyen = 1;
    open_pads();
    const int index = attach_virtual_pad("page pad");
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick *device = SDL_JoystickOpen(index);
    auto pass = [](int key) {
        gKey = key;
        get_input();
        if (key) gKey = key;
        return controls_page_input();
    };
    pass(0);
    ASSERT_TRUE(pads_open());
    open_controls_page();
    // Down to the jump's pad inputs (the fifth row down from the first).
    for (int row = 0; row < ActJump * 2 + 1; row++) pass(ScanDown << 8);
    SDL_JoystickSetVirtualButton(device, SDL_CONTROLLER_BUTTON_A, 1);
    pass(0);
    ASSERT_TRUE(controls_page_waiting());
    for (int held = 0; held < 3; held++) pass(0);
    EXPECT_TRUE(controls_page_waiting()) << "the button held from the choice bound";
    SDL_JoystickSetVirtualButton(device, SDL_CONTROLLER_BUTTON_Y, 1);
    pass(0);
    EXPECT_FALSE(controls_page_waiting());
    EXPECT_EQ(format_binding(PadBinding[ActJump], 1), "y, a");
    EXPECT_NE(file_text().find("pad_jump = y, a"), std::string::npos) << file_text();

    // South held at the next wait, let go and pressed again, binds.
    SDL_JoystickSetVirtualButton(device, SDL_CONTROLLER_BUTTON_Y, 0);
    SDL_JoystickSetVirtualButton(device, SDL_CONTROLLER_BUTTON_A, 0);
    pass(0);
    SDL_JoystickSetVirtualButton(device, SDL_CONTROLLER_BUTTON_A, 1);
    pass(0);
    pass(0);
    ASSERT_TRUE(controls_page_waiting());
    SDL_JoystickSetVirtualButton(device, SDL_CONTROLLER_BUTTON_A, 0);
    pass(0);
    EXPECT_TRUE(controls_page_waiting());
    SDL_JoystickSetVirtualButton(device, SDL_CONTROLLER_BUTTON_A, 1);
    pass(0);
    EXPECT_FALSE(controls_page_waiting());
    EXPECT_EQ(format_binding(PadBinding[ActJump], 1), "a, y");

    // Away from the page, north is no longer read.
    SDL_JoystickSetVirtualButton(device, SDL_CONTROLLER_BUTTON_A, 0);
    ASSERT_TRUE(parse_binding("a", 1, PadBinding[ActJump]));
    pass(0);
    SDL_JoystickSetVirtualButton(device, SDL_CONTROLLER_BUTTON_Y, 1);
    gKey = 0;
    get_input();
    EXPECT_EQ(pad_held(), 0u);

    close_pads();
    SDL_JoystickClose(device);
    SDL_JoystickDetachVirtual(index);
    reset_controls();
    reset_globals();
}

} // namespace
