// The editor's state and the waits on the mouse buttons.
#include "editor/state.h"

#include "shell/events.h"
#include "shell/input.h"
#include "shell/present.h"

int ItemType = 0;
int ActiveTexture = 0;
int ActiveEnemy = 0;
int ActiveItem = 0;
int Delete = 0;
int DeleteType = 1000;
int draw = 1;
int done = 0;
int Grid = 0;
BITMAP *PlayerStartBitmap = nullptr;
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
    Grid = 0;
}

void wait_release(int buttons)
{
    while (mouse_b & buttons) MouseWait();
}

void wait_press()
{
    while (pointer_b() == 0 && !close_requested()) MouseWait();
}
