// The end of the connection to the window's X display (the server killed,
// a logout): Xlib then ends the program from inside whatever call found the
// connection broken. A hook set here runs first, on that flow, to keep
// what must not be lost; it must make no call to the display.
#pragma once

// Sets the function called once when the display's connection breaks,
// before the program ends as Xlib ends it (null for none).
void set_display_lost_hook(void (*hook)());
// Watches the X connection for its end; called once SDL's X11 video has
// started (it keeps the handler that was there and hands on to it).
void watch_display_connection();
