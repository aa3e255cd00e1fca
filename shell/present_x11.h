// The X11 way of showing the picture, on SDL's window where SDL runs on an X
// server with the RENDER extension and a true- or direct-colour visual: the changed
// rows go at picture size into a server pixmap (through shared memory where
// the server allows) and the server scales them into the window, nearest
// pixel, so every pixel is a sharp square: 64 000 pixels cross to the
// server, not the window's million or more. The window and its display come
// from SDL_GetWindowWMInfo.
#pragma once

#include <SDL.h>

#include "shell/icon.h"
#include "shell/pixels.h"

// 1 when SDL's window is an X11 window.
int x11_window(SDL_Window *window);
// Puts the game's own handler of X errors in the place of Xlib's, which
// ends the process: a request that fails (one on a window that another
// thread's request outran, say) is reported on stderr, once for each kind
// of error and request, and the game goes on. It stands until the process
// ends, past SDL's closing of its displays.
void x11_catch_errors();
// Says that the game closes this window: SDL wakes a wait on its events by
// a client message sent through a display of its own, which the server may
// take after the window is gone; that one error is expected and not reported.
void x11_window_closing(SDL_Window *window);
// Sets up the server's scaling for the window; 1 when the server can do it.
int x11_start(SDL_Window *window);
// Frees the server's side; the window itself stays.
void x11_stop();
// The picture-sized images the rows are converted into in turn (the second
// one empty where the server takes only one), and their format.
PixelImage x11_image(int i);
PixelFormat x11_format();
// Scales by the layout's scale from now on and redraws the whole window:
// the borders black, the picture as last sent.
void x11_lay_out(const Layout &layout);
// Before image i is written again: waits for the server to have copied
// the last rows from it, which it normally has (its completion event has
// come with the frames' events).
void x11_begin(int image);
// Puts picture rows y0 to y1 - 1 of an image into the pixmap and scales them
// into the window.
void x11_send_rows(int image, int y0, int y1);
// Sends what was asked of the server.
void x11_finish();
// Waits until the server has done all that was asked.
void x11_sync();
// Reads what the server has sent without waiting; drops the completion
// events of the puts (all they say is that a put is done, which Xlib now
// knows) and returns 1 when other events wait.
int x11_events_waiting();
// 1 when SDL's raw window-system event is an X key press.
int x11_key_press(const SDL_SysWMmsg *message);

// 1 while a window manager runs on the window's display.
int x11_window_manager(SDL_Window *window);
// Before the window is first shown: leaves its place to the window manager
// (SDL asks for the place it was made at).
void x11_leave_place(SDL_Window *window);
// Where the keyboard's focus is on the window's display, and how it
// reverts (as XGetInputFocus gives them); 0 for a window that is not X11.
unsigned long x11_focus(SDL_Window *window, int *revert);
// Puts the keyboard's focus back where x11_focus found it and drops the
// focus events for the window that the moves made, before SDL reads them.
// Without a window manager SDL gives a window it shows the focus, which
// no other program there takes for itself.
void x11_return_focus(SDL_Window *window, unsigned long focus, int revert);
// Sets the window's icon from every size of the game's icon; the window
// manager picks the one it shows.
void x11_set_icon(SDL_Window *window, const IconSet &icons);
