// Keyboard callback and per-frame key reading.
#include "shell/input.h"

#include <allegro.h>

#include <atomic>

#include "level/globals.h"
#include "shell/exits.h"
#include "shell/keycodes.h"
#include "shell/midas.h"

// Set by the callback's thread when the jump sound could not start; the
// main flow reports it, since the callback must not tear down its own driver.
static std::atomic<int> JumpSoundFailed{0};
// Set when the window's close button was pressed; read as Escape.
static std::atomic<int> CloseRequested{0};

std::atomic<int> TestPlay{0};

// 1 where the keys act as in the editor: editor mode, but not in test-play.
static int editing()
{
    return Design && !TestPlay;
}

// Starts a jump if the player stands on ground and is not already jumping.
static void jump_start()
{
    if (Player.fall != 0 || Player.jump != 0) return;
    if (!editing() && SndSample[2].Sample != 0) {
        SndSample[2].Handle = MIDASplaySample(SndSample[2].Sample, MIDAS_CHANNEL_AUTO, 0, 22050,
                                              SfxVol, MIDAS_PAN_MIDDLE);
        if (SndSample[2].Handle == 0 && !TestPlay) JumpSoundFailed = 1;
    }
    Player.jump = 1;
    Player.jumpx = Player.x.load();
    Player.jumpy = Player.y.load();
    JumpPathNum = 0;
}

// A press or repeat of one of the handled keys.
static void key_press(int code)
{
    switch (code) {
    case 0x12: jump_start(); break;
    case 0x48:
        jump_start();
        if (editing()) LevelData.ydec = 1;
        break;
    case 0x50:
        if (editing()) LevelData.yinc = 1;
        break;
    case 0x1F: Player.xdec = 1; Player.Dir = 1; break;
    case 0x21: Player.xinc = 1; Player.Dir = 0; break;
    case 0x4B:
        if (editing()) LevelData.xdec = 1;
        else { Player.xdec = 1; Player.Dir = 1; }
        break;
    case 0x4D:
        if (editing()) LevelData.xinc = 1;
        else { Player.xinc = 1; Player.Dir = 0; }
        break;
    }
}

// A release of one of the handled keys.
static void key_release(int code)
{
    switch (code) {
    case 0x48:
        if (editing()) LevelData.ydec = 0;
        break;
    case 0x50:
        if (editing()) LevelData.yinc = 0;
        break;
    case 0x1F: Player.xdec = 0; break;
    case 0x21: Player.xinc = 0; break;
    case 0x4B:
        if (editing()) LevelData.xdec = 0;
        else Player.xdec = 0;
        break;
    case 0x4D:
        if (editing()) LevelData.xinc = 0;
        else Player.xinc = 0;
        break;
    }
}

void KeyRelease(int Key)
{
    gFastKey = Key;
    if (Key & 0x80) key_release(Key & 0x7F);
    else key_press(Key);
}

// Shift and Ctrl as the callback saw them go down and up (1 left Shift,
// 2 right Shift, 4 left Ctrl, 8 right Ctrl), and the Shift and Ctrl flags
// held at the last press of each key, by PC scan code: a key read from the
// buffer a little later keeps the modifiers it was pressed with.
static std::atomic<int> HeldModifiers{0};
static std::atomic<int> PressShifts[128];

// Keeps track of Shift and Ctrl, and of the modifiers of each press.
static void note_modifiers(int key, int released, int pc)
{
    int bit = key == KEY_LSHIFT ? 1 : key == KEY_RSHIFT ? 2 : key == KEY_LCONTROL ? 4
              : key == KEY_RCONTROL ? 8 : 0;
    if (released) HeldModifiers &= ~bit;
    else HeldModifiers |= bit;
    int held = HeldModifiers;
    if (!released)
        PressShifts[pc] = (held & 3 ? KB_SHIFT_FLAG : 0) | (held & 12 ? KB_CTRL_FLAG : 0);
}

// The library's callback: its key number with bit 7 for a release.
static void library_key_callback(int scancode)
{
    int pc = pc_scancode(scancode & 0x7F);
    note_modifiers(scancode & 0x7F, scancode & 0x80, pc);
    if (pc) KeyRelease(pc | (scancode & 0x80));
}

// The window's close button.
static void close_button()
{
    CloseRequested = 1;
}

void install_key_callback()
{
    keyboard_lowlevel_callback = library_key_callback;
    set_close_button_callback(close_button);
}

int get_input()
{
    if (JumpSoundFailed) MIDASerror();
    if (keypressed()) gKey = pc_keycode(readkey());
    else if (TestPlay ? CloseRequested.load() : CloseRequested.exchange(0))
        gKey = 0x011B;
    if (joyen) poll_joystick();
    return 0;
}

int close_requested()
{
    return CloseRequested.load();
}

int pressed_shifts(int code)
{
    return PressShifts[(code >> 8) & 0x7F];
}
