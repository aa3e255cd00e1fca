// The pause of play: its two causes, the music held, the paused picture.
#include "game/pause.h"

#include <allegro.h>

#include "level/globals.h"
#include "play/controls.h"
#include "shell/bindings.h"
#include "shell/events.h"
#include "shell/exits.h"
#include "shell/input.h"
#include "shell/keycodes.h"
#include "shell/midas.h"
#include "shell/present.h"

// Paused by p, the Pause key or the start button.
static int KeyPause = 0;
// The window has lost the focus.
static int FocusLost = 0;
// Vir1 with "Paused" over it, and whether it is shown since the pause began.
static BITMAP *PausedFrame = nullptr;
static int PauseShown = 0;
// The pauses begun so far.
static unsigned Pauses = 0;

// A pad is read once a refresh while paused, for its start button; without
// one, SDL looks for a pad plugged in four times a second (it sends no
// event for one until it looks), and otherwise only an event ends the wait.
static const int PadPollMs = 14;
static const int HotplugPollMs = 250;

static void focus_out()
{
    FocusLost = 1;
}

static void focus_in()
{
    FocusLost = 0;
}

void install_pause()
{
    pads_lost();
    if (PausedFrame) return;
    set_focus_callbacks(focus_out, focus_in);
    PausedFrame = create_bitmap_ex(8, 320, 200);
    if (!PausedFrame) equit("Error creating bitmaps!");
}

// Holds or lets go the music when the pause begins or ends.
static void set_paused(int paused)
{
    if (paused == PlayPaused) return;
    PlayPaused = paused;
    PauseShown = 0;
    Pauses += paused;
    if (paused)
        MIDASpauseModule(playHandle);
    else
        MIDASresumeModule(playHandle);
}

// 1 when gKey is a key bound to the pause (p at first), typed without
// Ctrl, which makes a letter a control character.
static int pause_key_read()
{
    const int c = gKey & 0xFF;
    return gKey != 0 && key_bound(ActPause, gKey >> 8) && (c == 0 || c >= 0x20);
}

int update_pause()
{
    int presses = pause_requests();
    if (pause_key_read()) presses++;
    if (presses % 2) KeyPause = !KeyPause;
    // The pad in use gone: play waits for the player, as after p.
    if (pads_lost()) KeyPause = 1;
    set_paused(KeyPause || FocusLost);
    return PlayPaused;
}

void draw_paused(BITMAP *picture)
{
    const int w = text_length(font, "Paused");
    rectfill(picture, 160 - w / 2 - 4, 97, 160 + w / 2 + 3, 112, 0);
    textout_centre_ex(picture, font, "Paused", 160, 101, 100, -1);
}

void wait_while_paused()
{
    wait_for_input(pads_open() ? PadPollMs : HotplugPollMs);
}

void show_pause()
{
    if (PauseShown) wait_while_paused();
    blit(Vir1, PausedFrame, 0, 0, 0, 0, 320, 200);
    draw_paused(PausedFrame);
    show_frame(PausedFrame);
    PauseShown = 1;
}

int key_paused()
{
    return KeyPause;
}

void end_key_pause()
{
    KeyPause = 0;
}

unsigned pause_number()
{
    return Pauses;
}

void end_pause()
{
    KeyPause = 0;
    FocusLost = 0;
    set_paused(0);
}

void reset_pause()
{
    KeyPause = 0;
    FocusLost = 0;
    PlayPaused = 0;
    PauseShown = 0;
    if (PausedFrame) destroy_bitmap(PausedFrame);
    PausedFrame = nullptr;
    set_focus_callbacks(nullptr, nullptr);
}
