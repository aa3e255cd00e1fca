// The pointer's sprite: the current tool's object over the view, the
// standard arrow on the tool bar and in delete mode.
#pragma once

// Sets the pointer sprite of the current tool (block, enemy, item, "PS").
void set_tool_sprite();
// Width and height of the current tool's object.
int tool_width();
int tool_height();
// Switches between the arrow on the tool bar and the tool's sprite in the view.
void pointer_sprite();
// Sets the sprite that pointer_sprite() last chose again.
void restore_pointer_sprite();
