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
// inside 90 % of the desktop (or at the scale of the settings). It can be
// resized and maximised (down to 320 x 200) and switched to fullscreen; at
// every size the picture stands at the largest whole scale that fits,
// centred, black around it.
#pragma once

#include <allegro.h>

#include "shell/pixels.h"

// Opens the game's window, windowed or fullscreen as the settings say;
// returns 0 when no window could be opened.
int present_open();
// Closes the window: the text mode of the program's two phases.
void present_close();
// 1 while the window is open; 1 while it is an X11 window.
int window_open();
int window_is_x11();
// Wakes a wait on the window's events from any thread (the stop hook's),
// by an event of its own in SDL's queue; nothing while no window is open.
// It never runs while the window is made or closed, so SDL is never
// stopped under it.
void wake_window_wait();
// Shows a finished 320 x 200 picture in the window, with the pointer over
// it while the pointer is shown; first makes a switch to or from fullscreen
// that was asked for. Before the window is open (logic tests) it copies the
// picture into `screen`, if there is one.
void present(BITMAP *picture);
// For the waits on the mouse, so the pointer keeps moving: shows `picture`
// again when a display refresh has passed since the last present and
// returns 0; otherwise returns the milliseconds until one has.
int present_idle(BITMAP *picture);

// For measurements: waits until the window's server has drawn everything
// sent to it.
void wait_drawn();

// Asks for a switch between the window and fullscreen, made by the next
// present; asked before the window opens, it is dropped.
void toggle_fullscreen();
// 1 while the picture fills the display.
int is_fullscreen();
// Sets the window's title (kept for the window until it opens).
void set_caption(const char *title);

// Window pixels per picture pixel for the window on a desktop of w x h:
// the largest whole number at which 320 x 200 fits inside 90 % of it, or
// ScaleSetting where that is set, but never more than fits the desktop
// itself; at least 1.
int window_scale(int w, int h);
// Where the picture lies in the window now.
Layout window_layout();

// For the event pump: the window is w x h now; a part of it needs drawing
// again; 0 when the window's display has surely sent no event (without a
// window, or on X11, which can tell; elsewhere 1).
void window_resized(int w, int h);
void window_exposed();
int window_events_waiting();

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

// Puts the presentation back to its start: no window or test window, no
// pointer sprite or pointer shown, windowed, nothing asked; frees what it
// made for itself.
void reset_presentation();
