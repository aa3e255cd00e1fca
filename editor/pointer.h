// The pointer's sprite: the current tool's object over the view, the
// standard arrow on the tool bar, in delete mode, with the select tool,
// over a panel, and while the grid is on (the object under the pointer is
// then drawn where the grid puts it, over the view).
#pragma once

#include <allegro.h>

// The image of the current tool's object; its size is the object's size.
BITMAP *tool_sprite();
// Sets the pointer sprite of the current tool (block, enemy, item, "PS").
void set_tool_sprite();
// Width and height of the current tool's object.
int tool_width();
int tool_height();
// Switches between the arrow on the tool bar and the tool's sprite in the view.
void pointer_sprite();
// 1 while the pointer is the current tool's object.
int sprite_shows_tool();
// Sets the sprite that pointer_sprite() last chose again, or the one the
// state now asks for.
void restore_pointer_sprite();
