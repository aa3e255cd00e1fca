// The editor's state and the waits on the mouse buttons.
#include "editor/state.h"

#include "shell/events.h"
#include "shell/input.h"
#include "shell/keycodes.h"
#include "shell/present.h"

int ItemType = 0;
int ActiveTexture = 0;
int ActiveEnemy = 0;
int ActiveItem = 0;
int Delete = 0;
int DeleteType = 1000;
int draw = 1;
int done = 0;
int LeaveUnsaved = 0;
int Grid = 0;
int Selecting = 0;
int Panel = NoPanel;
int Backdrop = 0;
int ReadoutRow = 0;
BITMAP *PlayerStartBitmap = nullptr;
BITMAP *PostBitmap = nullptr;
BITMAP *EnemyStop1Bitmap = nullptr;
BITMAP *EnemyStop2Bitmap = nullptr;
BITMAP *TempBitmap = nullptr;
BITMAP *Canvas = nullptr;

// Keeps the shown picture and its pointer up to date, sleeps until the next
// event (or until the picture is due again), and takes the events.
static void rest_a_moment()
{
    const int due = present_idle(Canvas);
    wait_for_event(due > 0 ? due : -1);
    pump_events();
}

void (*MouseWait)() = rest_a_moment;

void reset_editor_state()
{
    ItemType = 0;
    ActiveTexture = 0;
    ActiveEnemy = 0;
    ActiveItem = 0;
    Delete = 0;
    DeleteType = 1000;
    draw = 1;
    done = 0;
    LeaveUnsaved = 0;
    Grid = 0;
    Selecting = 0;
    Panel = NoPanel;
    Backdrop = 0;
    ReadoutRow = 0;
}

void wait_release(int buttons)
{
    while ((mouse_b & buttons) && !close_requested()) MouseWait();
}

PressWait wait_press()
{
    for (;;) {
        if (close_requested()) return Closed;
        if (pointer_b() != 0) return Pressed;
        // The keys straight from the buffer, so that a close request stays
        // for the loop to see.
        while (key_waiting())
            if (read_key() == KeyEscape) return Escaped;
        MouseWait();
    }
}
