// The palette: a panel over the view with the picture of every kind of
// blocks, enemies or items, the current kind framed. A click on a kind
// takes that tool and kind and closes the panel; 1, 2 and 3 (or the tool
// bar's T, E and I) show the blocks, the enemies or the items.
#pragma once

#include <allegro.h>

// Opens the palette on the current tool's kinds (the blocks for the player
// start, delete mode or the select tool).
void open_palette();
// Closes it.
void close_palette();
// Shows the kinds of section `kind` (0 blocks, 1 enemies, 2 items).
void show_palette_kinds(int kind);
// Step 7 of the pass while the palette is open: a left click on a kind
// picks it and closes the panel; any left click waits for its release.
void palette_pass();
// Draws the panel over the view of `frame`.
void draw_palette(BITMAP *frame);
// The kind whose picture lies under frame pixel (x, y), or -1.
int palette_kind_at(int x, int y);
