// The editor loop: keys, scrolling and growth of the level, the pointer
// sprite, and the copy of the level picture into the view.
#pragma once

// Sets the pointer sprite of the current tool (block, enemy, item, "PS").
void set_tool_sprite();
// Width and height of the current tool's object.
int tool_width();
int tool_height();
// Copies the level picture at (xoff, yoff) into Canvas rows 10-199.
void view_copy();
// Acts on gKey: Escape sets done; e, d, s, f move the pointer by the object's size.
void command_key();
// Applies the six scroll rules to xoff and yoff, growing the level with Ctrl.
void scroll_view();
// Replaces the level picture by a cleared one of the new size with the old
// picture in its top left, through TempBitmap; returns 0 when it cannot.
int grow_level(unsigned length, unsigned height);
// Switches between the arrow on the tool bar and the tool's sprite in the view.
void pointer_sprite();
// One pass of the editor loop, paced on the frame flag; shows Canvas at its end.
void editor_pass();
