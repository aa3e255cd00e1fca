// The machine under the game: Allegro without a system driver of its own
// (no X connection, no thread: memory bitmaps, drawing, text and fonts,
// datafiles, images and palettes as data), and SDL for the display, the
// keyboard, the mouse and the pads.
#pragma once

#include <string>

// Starts both, SDL on the first display driver that opens (X11, then
// Wayland where a Wayland display is named; a driver named in
// SDL_VIDEODRIVER instead). Returns 0 when no display opens, with SDL's
// reason and why in `why` (DISPLAY not set, or the display named could
// not be opened). Without `video` (a run that shows nothing) SDL's video
// is not started and no display is needed: Allegro alone, and SDL's event
// queue for the stop signals' wake-ups.
int start_platform(std::string &why, int video);
// Names the session's D-Bus in the environment where none is named, before
// anything starts SDL (the sound probe's child too), so that libdbus starts
// no bus of its own for SDL: the desktop's usual bus where there is one,
// else one that is not there.
void name_session_bus();
// Closes the window if it is open, then stops SDL and Allegro.
void stop_platform();
