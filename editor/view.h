// The editor loop: keys, scrolling and growth of the level, the pointer
// sprite, and the copy of the level picture into the view.
#pragma once

// Sets the pointer sprite of the current tool (block, enemy, item, "PS").
void set_tool_sprite();
// Width and height of the current tool's object.
int tool_width();
int tool_height();
// Copies the level picture at (xoff, yoff) into Canvas rows 10-199, with
// the patrol stops of the enemies in view marked over it.
void view_copy();
// Marks a patrol stop at level (x, y) on Canvas, if it is in view.
void draw_stop_marker(long x, long y);
// Acts on gKey: Escape sets done; e, d, s, f move the pointer by the
// object's size; F5 and Shift+F5 test-play; Ctrl+Z undoes, Ctrl+Y and
// Ctrl+Shift+Z redo; g turns the grid on and off; n starts typing the
// name; Page Up and Page Down move the view by 190 rows, Home and End by
// 320 columns, within the level.
void command_key();
// Applies the six scroll rules to xoff and yoff, growing the level with Ctrl.
void scroll_view();
// Makes the level picture the new size, the old picture in its top left
// and the new pixels colour 0, as one step of the undo record (a held
// Ctrl+arrow adds to one step); returns 0 when it cannot.
int grow_level(unsigned length, unsigned height);
// Switches between the arrow on the tool bar and the tool's sprite in the view.
void pointer_sprite();
// Sets the sprite that pointer_sprite() last chose again.
void restore_pointer_sprite();
// One pass of the editor loop, paced on the frame flag; shows Canvas at its end.
void editor_pass();
