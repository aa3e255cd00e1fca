// The overview: the whole level scaled down to fit the view, each block a
// patch of its kind's colour, each enemy one of red and each item one of
// yellow, the player start a white cross,
// the part of the level the view shows framed. A left click (or a drag)
// moves the view there.
#pragma once

#include <allegro.h>

// Opens the overview, drawing the level's objects into it once.
void open_overview();
// Closes it and lets its picture go.
void close_overview();
// Step 7 of the pass while the overview is open: with the left button down
// in the view, the view is moved so that the level point under the pointer
// is in its middle, within the level.
void overview_pass();
// Draws the overview over the view of `frame`, with the view's frame.
void draw_overview(BITMAP *frame);
