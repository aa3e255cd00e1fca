// Presentation: how a finished 320 x 200 picture reaches the real window,
// and the mouse pointer in picture pixels.
//
// Play composes each frame in Vir1 and the editor draws on Canvas; neither
// learns the window's size. present() shows a finished picture. The pointer
// sprite is laid over the picture as it is shown and never drawn into it,
// so drawing never has to hide the pointer first.
#pragma once

#include <allegro.h>

// The editor's 320 x 200 picture: tool bar, view, highlights and markers.
extern BITMAP *Canvas;

// Opens the game's window for 320 x 200 pictures and makes Canvas; returns
// 0 when no graphics mode could be set.
int present_open();
// Shows a finished 320 x 200 picture in the window, with the pointer over
// it while the pointer is shown. Before the window is open (logic tests) it
// copies the picture into `screen`, if there is one.
void present(BITMAP *picture);
// Shows `picture` again when a display refresh has passed since the last
// present; for the waits on the mouse, so the pointer keeps moving.
void present_idle(BITMAP *picture);

// The pointer's position in picture pixels; outside 0..319 x 0..199 while
// it is on a border of the window.
int pointer_x();
int pointer_y();
// The mouse buttons as `mouse_b` has them (1 left, 2 right, 4 middle), but
// 0 while the pointer is off the picture: a click on a border hits nothing.
int pointer_b();
// Moves the pointer to picture pixel (x, y).
void position_pointer(int x, int y);
// The sprite shown at the pointer, its top-left pixel at (pointer_x() - 1,
// pointer_y() - 1); null gives the standard arrow.
void set_pointer_sprite(BITMAP *sprite);
// Shows the pointer over every picture presented from now on.
void show_pointer();
