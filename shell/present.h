// Presentation: how a finished 320 x 200 picture reaches the real window,
// and the mouse pointer in picture pixels.
//
// Play composes each frame in Vir1 and the editor in a picture of its own;
// neither learns the window's size. present() shows a finished picture, scaled by a
// whole number with every pixel a sharp square, in the palette set last
// with set_palette(). The pointer sprite is laid over the picture as it is
// shown and never drawn into it, so drawing never has to hide the pointer
// first, and it scales with the picture.
//
// The window opens at the largest whole multiple of 320 x 200 that fits
// inside 90 % of the desktop (or at the scale of the settings); fullscreen
// shows the picture at the largest whole scale that fits the display,
// centred, black around it.
#pragma once

#include <allegro.h>

// Opens the game's window in the desktop's colour depth, windowed or
// fullscreen as the settings say; returns 0 when no graphics mode could be
// set.
int present_open();
// Shows a finished 320 x 200 picture in the window, with the pointer over
// it while the pointer is shown; first makes a switch to or from fullscreen
// that was asked for. Before the window is open (logic tests) it copies the
// picture into `screen`, if there is one.
void present(BITMAP *picture);
// Shows `picture` again when a display refresh has passed since the last
// present; for the waits on the mouse, so the pointer keeps moving.
void present_idle(BITMAP *picture);

// Asks for a switch between the window and fullscreen, made by the next
// present on the main flow; asked before the window opens, it is dropped.
// Safe to call from the keyboard callback.
void toggle_fullscreen();
// 1 while the picture fills the display.
int is_fullscreen();

// Window pixels per picture pixel for the window on a desktop of w x h:
// the largest whole number at which 320 x 200 fits inside 90 % of it, or
// ScaleSetting where that is set, but never more than fits the desktop
// itself; at least 1.
int window_scale(int w, int h);
// The largest whole scale at which 320 x 200 fits inside w x h; at least 1,
// at most 32.
int fit_scale(int w, int h);

// Test seam: presents from now on into `window`, a memory bitmap standing
// for the game's window (its size and colour depth), with the picture laid
// out in it as in the real one; null goes back to the plain copy into
// `screen`.
void present_on(BITMAP *window);

// The pointer's position in picture pixels: window pixel (wx, wy) is
// picture pixel ((wx - left border) / scale, (wy - top border) / scale),
// rounded down. Outside 0..319 x 0..199 while it is on a border.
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
// Puts the presentation's pointer back to its start, for the tests: no
// pointer sprite or pointer shown, the arrow let go.
void reset_presentation();
