// Keyboard callback and per-frame key reading.
#include "shell/input.h"

#include <allegro.h>

#include <atomic>
#include <mutex>

#include "level/globals.h"
#include "shell/exits.h"
#include "shell/keycodes.h"
#include "shell/midas.h"
#include "shell/present.h"
#include "shell/signals.h"

std::atomic<int> PlayPaused{0};

// Set by the callback's thread when the jump sound could not start; the
// main flow reports it, since the callback must not tear down its own driver.
static std::atomic<int> JumpSoundFailed{0};
// Set when the window's close button was pressed; read as Escape.
static std::atomic<int> CloseRequested{0};
// Presses of the Pause key and the pad's start button not yet read.
static std::atomic<int> PauseRequests{0};

std::atomic<int> TestPlay{0};

// 1 where the keys act as in the editor: editor mode, but not in test-play.
static int editing()
{
    return Design && !TestPlay;
}

// Who holds a direction: the keys, by their own rules (S and Left share
// one, F and Right the other), and the pad. The player's flag is 1 while
// either holds it, so letting go of one leaves the other's hold standing.
struct Hold {
    int keys;
    int pad;
    std::atomic<int> &flag;
};
static Hold LeftHold{0, 0, Player.xdec};
static Hold RightHold{0, 0, Player.xinc};
// Keeps a hold and its flag in step between the callback's thread and the
// main flow.
static std::mutex HoldLock;

// Sets the keys' or the pad's side of a hold, and the player's flag with it.
static void hold(Hold &h, int Hold::*side, int on)
{
    std::lock_guard<std::mutex> guard(HoldLock);
    h.*side = on;
    h.flag = h.keys || h.pad;
}

// The pad's left, right, first button and start button, as last read.
struct PadState {
    int left;
    int right;
    int jump;
    int start;
};
static PadState Pad{};

// Starts a jump if the player stands on ground and is not already jumping,
// and play is not paused.
static void jump_start()
{
    if (PlayPaused || Player.fall != 0 || Player.jump != 0) return;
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
    case 0x1F:
        hold(LeftHold, &Hold::keys, 1);
        Player.Dir = 1;
        break;
    case 0x21:
        hold(RightHold, &Hold::keys, 1);
        Player.Dir = 0;
        break;
    case 0x4B:
        if (editing())
            LevelData.xdec = 1;
        else {
            hold(LeftHold, &Hold::keys, 1);
            Player.Dir = 1;
        }
        break;
    case 0x4D:
        if (editing())
            LevelData.xinc = 1;
        else {
            hold(RightHold, &Hold::keys, 1);
            Player.Dir = 0;
        }
        break;
    }
}

// A release of one of the handled keys. An arrow let go in the editor also
// ends the keys' hold on the player's flag, should test-play have left it
// held, so that the pad alone decides that flag in the next test-play.
static void key_release(int code)
{
    switch (code) {
    case 0x48:
        if (editing()) LevelData.ydec = 0;
        break;
    case 0x50:
        if (editing()) LevelData.yinc = 0;
        break;
    case 0x1F: hold(LeftHold, &Hold::keys, 0); break;
    case 0x21: hold(RightHold, &Hold::keys, 0); break;
    case 0x4B:
        hold(LeftHold, &Hold::keys, 0);
        if (editing()) LevelData.xdec = 0;
        break;
    case 0x4D:
        hold(RightHold, &Hold::keys, 0);
        if (editing()) LevelData.xinc = 0;
        break;
    }
}

void KeyRelease(int Key)
{
    gFastKey = Key;
    if (Key & 0x80)
        key_release(Key & 0x7F);
    else
        key_press(Key);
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
    int bit = key == KEY_LSHIFT     ? 1
              : key == KEY_RSHIFT   ? 2
              : key == KEY_LCONTROL ? 4
              : key == KEY_RCONTROL ? 8
                                    : 0;
    if (released)
        HeldModifiers &= ~bit;
    else
        HeldModifiers |= bit;
    int held = HeldModifiers;
    if (!released)
        PressShifts[pc] = (held & 3 ? KB_SHIFT_FLAG : 0) | (held & 12 ? KB_CTRL_FLAG : 0);
}

// The library's callback: its key number with bit 7 for a release. The
// window's own keys act here; the switch itself is made on the main flow.
static void library_key_callback(int scancode)
{
    const int key = scancode & 0x7F, released = scancode & 0x80;
    if (!released && fullscreen_key(key, key_shifts)) toggle_fullscreen();
    if (pause_key(key)) PauseRequests++;
    int pc = pc_scancode(key);
    note_modifiers(key, released, pc);
    if (pc) KeyRelease(pc | released);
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

// Left and right of one stick of the pad.
static void stick_ways(const JOYSTICK_STICK_INFO &stick, PadState &p)
{
    p.left |= stick.axis[0].d1;
    p.right |= stick.axis[0].d2;
}

// Reads every pad: the left stick, and the d-pad, which Linux gives as the
// last pair of axes; the first button, and the start button.
static PadState read_pads()
{
    PadState p{};
    for (int i = 0; i < num_joysticks; i++) {
        const JOYSTICK_INFO &j = joy[i];
        if (j.num_sticks > 0 && j.stick[0].num_axis == 2) stick_ways(j.stick[0], p);
        for (int s = j.num_sticks - 1; s > 0; s--)
            if (j.stick[s].num_axis == 2) {
                stick_ways(j.stick[s], p);
                break;
            }
        p.jump |= j.num_buttons > 0 && j.button[0].b;
        p.start |= j.num_buttons > 7 && j.button[7].b;
    }
    return p;
}

// The pad beside the keys: a change of left or right acts as the arrow
// key's press or release, a held first button as a held Up key (a jump
// whenever the player stands), a press of start as the Pause key.
static void pad_input()
{
    const PadState now = read_pads();
    if (now.left != Pad.left) {
        hold(LeftHold, &Hold::pad, now.left);
        if (now.left) Player.Dir = 1;
    }
    if (now.right != Pad.right) {
        hold(RightHold, &Hold::pad, now.right);
        if (now.right) Player.Dir = 0;
    }
    if (now.jump) jump_start();
    if (now.start && !Pad.start) PauseRequests++;
    Pad = now;
}

int get_input()
{
    if (JumpSoundFailed) MIDASerror();
    if (keypressed())
        gKey = pc_keycode(readkey());
    else if (TestPlay ? close_requested() : CloseRequested.exchange(0) || stop_signal())
        gKey = 0x011B;
    if (joyen) {
        poll_joystick();
        if (!editing()) pad_input();
    }
    return 0;
}

int close_requested()
{
    return CloseRequested.load() || stop_signal();
}

int pressed_shifts(int code)
{
    return PressShifts[(code >> 8) & 0x7F];
}

int pause_requests()
{
    return PauseRequests.exchange(0);
}
