// The level view: the copy of the level picture into Canvas with the patrol
// stops marked, and the view's moves: scrolling, the jumps of the paging
// keys, and the growth of the level with Ctrl.
#pragma once

// The colour of the view beyond the level's right and bottom edges.
const int OutsideColour = 3;

// Copies the level picture at (xoff, yoff) into Canvas rows 10-199 (over
// play's backdrop while Backdrop is on), the view beyond the level's edges
// in OutsideColour, with the patrol stops of the enemies in view marked
// over it.
void view_copy();
// Marks a patrol stop at level (x, y) on Canvas, if it is in view.
void draw_stop_marker(long x, long y);
// Moves the view by (dx, dy), within the level, and copies it.
void move_view(long dx, long dy);
// Applies the six scroll rules to xoff and yoff, growing the level with Ctrl.
void scroll_view();
// Makes the level picture the new size, the old picture in its top left
// and the new pixels what the objects draw there, as one step of the undo
// record (a held Ctrl+arrow adds to one step); returns 0 when it cannot.
int grow_level(unsigned length, unsigned height);
