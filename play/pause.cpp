// The pause of play: its two causes, the music held, the paused picture.
#include "play/pause.h"

#include <allegro.h>

#include <atomic>

#include "level/globals.h"
#include "shell/exits.h"
#include "shell/input.h"
#include "shell/midas.h"
#include "shell/present.h"

// Paused by p, the Pause key or the start button.
static int KeyPause = 0;
// The window has lost the focus; set by the library's thread.
static std::atomic<int> FocusLost{0};
// Vir1 with "Paused" over it.
static BITMAP *PausedFrame = nullptr;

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
    if (PausedFrame) return;
    set_display_switch_callback(SWITCH_OUT, focus_out);
    set_display_switch_callback(SWITCH_IN, focus_in);
    PausedFrame = create_bitmap_ex(8, 320, 200);
    if (!PausedFrame) equit("Error creating bitmaps!");
}

// Holds or lets go the music when the pause begins or ends.
static void set_paused(int paused)
{
    if (paused == PlayPaused) return;
    PlayPaused = paused;
    if (paused)
        MIDASpauseModule(playHandle);
    else
        MIDASresumeModule(playHandle);
}

int update_pause()
{
    int presses = pause_requests();
    if (gKey == 0x1970 || gKey == 0x1950) presses++;
    if (presses % 2) KeyPause = !KeyPause;
    set_paused(KeyPause || FocusLost);
    return PlayPaused;
}

void show_pause()
{
    blit(Vir1, PausedFrame, 0, 0, 0, 0, 320, 200);
    const int w = text_length(font, "Paused");
    rectfill(PausedFrame, 160 - w / 2 - 4, 97, 160 + w / 2 + 3, 112, 0);
    textout_centre_ex(PausedFrame, font, "Paused", 160, 101, 100, -1);
    wait_refresh();
    present(PausedFrame);
    Refr = 0;
}

void end_pause()
{
    KeyPause = 0;
    FocusLost = 0;
    set_paused(0);
}
