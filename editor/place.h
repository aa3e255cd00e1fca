// Placing and deleting objects in the level, and rebuilding the level picture.
#pragma once

#include "level/globals.h"

// Step 7 of the pass: in delete mode highlight the object under the pointer
// and delete on a left click; otherwise place the tool's object on a left
// click in the view.
void edit_level();
// Level position P under the top-left pixel of the pointer's sprite, at 0
// at least and, while the grid is on, rounded down to a multiple of 16.
long place_x();
long place_y();
// Places the current tool's object at P (an enemy then takes its two stops).
void place_object();
// Highlights the first object under the pointer with an index other than
// LastIdent, in each array in turn, setting LastIdent and DeleteType.
void highlight_object();
// Removes the object that LastIdent and DeleteType name and redraws.
void delete_object();
// Draws every block, enemy and item and the "PS" marker into a cleared picture.
void rebuild_picture();
// Re-allocates an array to count + 10 records, keeping the first count and
// clearing the ten after them.
void resize_array(TItemPos *&pos, unsigned count);
// The array and the count of kind 0 blocks, 1 enemies, 2 items.
TItemPos *&object_array(int kind);
unsigned &object_count(int kind);
// The image of a record of array `kind`; null for a record of no known
// kind, which is kept but never drawn, marked or deleted.
BITMAP *object_image(int kind, const TItemPos &o);
