// The pointer sprite of the current tool, and its switch at the tool bar.
#include "editor/pointer.h"

#include <allegro.h>

#include "editor/state.h"
#include "level/globals.h"
#include "shell/present.h"

// Maps the current tool to one bitmap, which gives both the pointer's image and the object's size.
// `draw` remembers which side of row 10 the pointer was last on, so pointer_sprite() sets a sprite
// just when it crosses; restore_pointer_sprite() makes the choice again after other state changes.
BITMAP *tool_sprite()
{
    switch (ItemType) {
    case 0: return Texture[ActiveTexture].Bitmap;
    case 1: return Enemy[ActiveEnemy].Bitmap1;
    case 2: return Item[ActiveItem].Bitmap1;
    case 4: return PostBitmap;
    default: return PlayerStartBitmap;
    }
}

void set_tool_sprite()
{
    set_pointer_sprite(tool_sprite());
}

int tool_width()
{
    return tool_sprite()->w;
}

int tool_height()
{
    return tool_sprite()->h;
}

int sprite_shows_tool()
{
    return draw == 1 && !Delete && !Selecting && !Grid && Panel == NoPanel;
}

void restore_pointer_sprite()
{
    // Null stands for the standard arrow.
    if (sprite_shows_tool())
        set_tool_sprite();
    else
        set_pointer_sprite(nullptr);
}

void pointer_sprite()
{
    if (pointer_y() <= 10 && draw == 1) {
        draw = 0;
        restore_pointer_sprite();
    } else if (pointer_y() > 10 && draw == 0) {
        draw = 1;
        restore_pointer_sprite();
    }
}
