// Repainting many parts of the level picture at once, for the edits that
// change many objects together (moving, pasting or removing a selection)
// and their undo: the picture is cut into square tiles, and the tiles that
// changed are drawn anew from the records, each as redraw_area would draw
// it, with the objects of all of them found in one pass over the records.
#pragma once

#include <vector>

#include "editor/records.h"

// The side of a tile, in level pixels.
const int TileSide = 64;

// The tiles of the level picture that the rectangles reach into, each
// once, in rows from the top, clipped to the picture.
std::vector<TRect> touched_tiles(const std::vector<TRect> &rects);
// Draws the given tiles (as touched_tiles gives them, those beyond the
// picture's edges now left out) anew: each cleared,
// every object that reaches into it drawn masked in the picture's order,
// and the player-start marker while it is shown.
void repaint_tiles(const std::vector<TRect> &tiles);
