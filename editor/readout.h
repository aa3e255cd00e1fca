// The readout in the window's title (and, while it is shown there, in the
// view's last row): the tool and kind, the level position a click would
// place at, the level's size, and "grid" while it is on.
#pragma once

#include <string>

// The title as it stands, starting with "Vorkan Game 1", for example
// "Vorkan Game 1 - block 3 - at 49,89 - 320 x 200 - grid"; the position is
// left out while the pointer is on the tool bar rows or off the picture.
std::string readout_text();
// The same readout for the view's last row, within its 40 characters, for
// example "block 3 at 49,89  320x200 grid" ("start" for the player start).
std::string readout_row_text();
// Sets the window's title to the readout when it has changed.
void update_readout();
// Sets the window's title to `title` at once, and the readout anew later.
void set_title(const char *title);
