// The keys and the pad onto the player's fields and the editor's scrolling.
#include "play/controls.h"

#include "level/globals.h"
#include "play/options.h"
#include "shell/bindings.h"
#include "shell/events.h"
#include "shell/exits.h"
#include "shell/input.h"
#include "shell/keycodes.h"
#include "shell/midas.h"

// Set when the jump sound could not start inside the key callback; the
// frame code reports it after its events.
static int JumpSoundFailed = 0;

int PlayPaused = 0;

// 1 where the keys act as in the editor: editor mode, but not in test-play.
static int editing()
{
    return Design && !play_options().test_play;
}

// Who holds a direction: the keys, by their own rules (S and Left share
// one, F and Right the other), and the pad. The player's flag is 1 while
// either holds it, so letting go of one leaves the other's hold standing.
struct Hold {
    int keys;
    int pad;
    int &flag;
};
static Hold LeftHold{0, 0, Player.xdec};
static Hold RightHold{0, 0, Player.xinc};
// Sets the keys' or the pad's side of a hold, and the player's flag with it.
static void hold(Hold &h, int Hold::*side, int on)
{
    h.*side = on;
    h.flag = h.keys || h.pad;
}

// The pad as last read, and what went down at that reading.
static PadState Pad{};
static PadState PadPressed{};

// 1 while a demo plays back: the keys and the pad leave the player alone.
static int Locked = 0;

void jump_start()
{
    if (PlayPaused || Player.fall != 0 || Player.jump != 0) return;
    if (!editing() && SndSample[2].Sample != 0) {
        SndSample[2].Handle = MIDASplaySample(SndSample[2].Sample, MIDAS_CHANNEL_AUTO, 0, 22050,
                                              SfxVol, MIDAS_PAN_MIDDLE);
        if (SndSample[2].Handle == 0 && !play_options().test_play) JumpSoundFailed = 1;
    }
    Player.jump = 1;
    Player.jumpx = Player.x;
    Player.jumpy = Player.y;
    JumpPathNum = 0;
}

// Holds left or right for the keys, facing that way.
static void hold_left()
{
    hold(LeftHold, &Hold::keys, 1);
    Player.Dir = 1;
}

static void hold_right()
{
    hold(RightHold, &Hold::keys, 1);
    Player.Dir = 0;
}

// A press or repeat of one of the editor's keys: E and Up start a jump (Up
// also scrolls up), Down scrolls down, S and F hold left and right, Left
// and Right scroll.
static void editor_key_press(int code)
{
    switch (code) {
    case ScanE: jump_start(); break;
    case ScanUp:
        jump_start();
        LevelData.ydec = 1;
        break;
    case ScanDown: LevelData.yinc = 1; break;
    case ScanS: hold_left(); break;
    case ScanF: hold_right(); break;
    case ScanLeft: LevelData.xdec = 1; break;
    case ScanRight: LevelData.xinc = 1; break;
    }
}

// A press or repeat of a key in play: every action it is bound to.
static void key_press(int code)
{
    if (editing()) {
        editor_key_press(code);
        return;
    }
    if (key_bound(ActJump, code)) jump_start();
    if (key_bound(ActLeft, code)) hold_left();
    if (key_bound(ActRight, code)) hold_right();
}

// A release: a key bound to left or right lets go of the keys' hold, which
// every key of that direction shares. In the editor S, F and the arrows
// end it too, should test-play have left it held, so that the pad alone
// decides the player's flag in the next test-play; the arrows end their
// scrolling.
static void key_release(int code)
{
    if (key_bound(ActLeft, code)) hold(LeftHold, &Hold::keys, 0);
    if (key_bound(ActRight, code)) hold(RightHold, &Hold::keys, 0);
    if (!editing()) return;
    switch (code) {
    case ScanUp: LevelData.ydec = 0; break;
    case ScanDown: LevelData.yinc = 0; break;
    case ScanS: hold(LeftHold, &Hold::keys, 0); break;
    case ScanF: hold(RightHold, &Hold::keys, 0); break;
    case ScanLeft:
        hold(LeftHold, &Hold::keys, 0);
        LevelData.xdec = 0;
        break;
    case ScanRight:
        hold(RightHold, &Hold::keys, 0);
        LevelData.xinc = 0;
        break;
    }
}

void KeyRelease(int Key)
{
    gFastKey = Key;
    if (Locked) return;
    if (Key & ScanRelease)
        key_release(Key & 0x7F);
    else
        key_press(Key);
}

void install_controls()
{
    set_key_callback(KeyRelease);
}

// The pad beside the keys: a change of left or right acts as the arrow
// key's press or release, a held first button as a held Up key (a jump
// whenever the player stands), a press of start as the Pause key. Only
// the start button acts while the controls are locked.
static void pad_input(const PadState &now)
{
    if (Locked) {
        if (now.start && !Pad.start) request_pause();
        Pad = now;
        return;
    }
    if (now.left != Pad.left) {
        hold(LeftHold, &Hold::pad, now.left);
        if (now.left) Player.Dir = 1;
    }
    if (now.right != Pad.right) {
        hold(RightHold, &Hold::pad, now.right);
        if (now.right) Player.Dir = 0;
    }
    if (now.jump) jump_start();
    if (now.start && !Pad.start) request_pause();
    Pad = now;
}

// Keeps what went down on the pad since it was read before.
static void note_pad_presses(const PadState &now)
{
    PadPressed.left = now.left && !Pad.left;
    PadPressed.right = now.right && !Pad.right;
    PadPressed.up = now.up && !Pad.up;
    PadPressed.down = now.down && !Pad.down;
    PadPressed.jump = now.jump && !Pad.jump;
    PadPressed.start = now.start && !Pad.start;
    PadPressed.held = now.held & ~Pad.held;
}

// The last get_input()'s Escape stands for a close.
static int CloseEscape = 0;

int get_input()
{
    pump_events();
    if (JumpSoundFailed) MIDASerror();
    CloseEscape = 0;
    if (key_waiting()) {
        gKey = read_key();
    } else if (play_options().test_play ? close_requested() : take_close_request()) {
        gKey = KeyEscape;
        CloseEscape = 1;
    }
    PadPressed = PadState{};
    if (joyen) {
        const PadState now = read_pads();
        note_pad_presses(now);
        if (editing()) {
            Pad.held = now.held;
            Pad.up = now.up;
            Pad.down = now.down;
        } else {
            pad_input(now);
        }
    }
    return 0;
}

int escape_is_close()
{
    return CloseEscape;
}

PadState pad_presses()
{
    return PadPressed;
}

unsigned pad_held()
{
    return Pad.held;
}

void set_controls_locked(int locked)
{
    Locked = locked;
}

void reset_controls()
{
    Locked = 0;
    hold(LeftHold, &Hold::keys, 0);
    hold(LeftHold, &Hold::pad, 0);
    hold(RightHold, &Hold::keys, 0);
    hold(RightHold, &Hold::pad, 0);
    Pad = PadState{};
    PadPressed = PadState{};
    JumpSoundFailed = 0;
    CloseEscape = 0;
    PlayPaused = 0;
}
