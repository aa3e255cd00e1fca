// The editor loop, its keys, scrolling and growth, and the pointer sprite.
#include "editor/view.h"

#include <allegro.h>

#include <climits>

#include "editor/place.h"
#include "editor/state.h"
#include "editor/toolbar.h"
#include "level/globals.h"
#include "shell/exits.h"
#include "shell/input.h"
#include "shell/present.h"

// Largest xoff and yoff from which the view still steps on: the level then
// stays within 65535 x 65535, the largest size the file can hold.
static const unsigned MaxStepX = 65214;
static const unsigned MaxStepY = 65334;

void set_tool_sprite()
{
    switch (ItemType) {
    case 0: set_pointer_sprite(Texture[ActiveTexture].Bitmap); break;
    case 1: set_pointer_sprite(Enemy[ActiveEnemy].Bitmap1); break;
    case 2: set_pointer_sprite(Item[ActiveItem].Bitmap1); break;
    default: set_pointer_sprite(PlayerStartBitmap); break;
    }
}

int tool_width()
{
    switch (ItemType) {
    case 0: return Texture[ActiveTexture].Width;
    case 1: return Enemy[ActiveEnemy].Bitmap1->w;
    case 2: return Item[ActiveItem].Bitmap1->w;
    default: return 16;
    }
}

int tool_height()
{
    switch (ItemType) {
    case 0: return Texture[ActiveTexture].Height;
    case 1: return Enemy[ActiveEnemy].Bitmap1->h;
    case 2: return Item[ActiveItem].Bitmap1->h;
    default: return 8;
    }
}

void view_copy()
{
    blit(LevelData.LevelBitmap, Canvas, LevelData.xoff, LevelData.yoff, 0, 10, LevelData.Length,
         LevelData.Height);
}

void command_key()
{
    switch (gKey) {
    case 0x011B: done = 1; break;
    case 0x1265: position_pointer(pointer_x(), pointer_y() - tool_height()); break;
    case 0x2064: position_pointer(pointer_x(), pointer_y() + tool_height()); break;
    case 0x1F73: position_pointer(pointer_x() - tool_width(), pointer_y()); break;
    case 0x2166: position_pointer(pointer_x() + tool_width(), pointer_y()); break;
    }
}

// Creates a cleared length x height bitmap, or null when Allegro cannot size it.
static BITMAP *cleared_bitmap(unsigned length, unsigned height)
{
    if ((unsigned long long)length * height > INT_MAX) return nullptr;
    BITMAP *bmp = create_bitmap(length, height);
    if (bmp) clear_to_color(bmp, 0);
    return bmp;
}

int grow_level(unsigned length, unsigned height)
{
    TempBitmap = cleared_bitmap(length, height);
    if (!TempBitmap) return 0;
    blit(LevelData.LevelBitmap, TempBitmap, 0, 0, 0, 0, LevelData.Length, LevelData.Height);
    destroy_bitmap(LevelData.LevelBitmap);
    LevelData.LevelBitmap = cleared_bitmap(length, height);
    if (!LevelData.LevelBitmap) equit("Error creating bitmaps!");
    blit(TempBitmap, LevelData.LevelBitmap, 0, 0, 0, 0, length, height);
    destroy_bitmap(TempBitmap);
    TempBitmap = nullptr;
    LevelData.Length = length;
    LevelData.Height = height;
    return 1;
}

// Ctrl+Right: one column on, and the level one column wider at its end.
static void step_right_growing()
{
    LevelData.xoff++;
    if (LevelData.Length < LevelData.xoff + 320 &&
        !grow_level(LevelData.xoff + 320, LevelData.Height))
        LevelData.xoff--;
    view_copy();
}

// Ctrl+Down: one row on, and the level one row higher at its end.
static void step_down_growing()
{
    LevelData.yoff++;
    if (LevelData.Height < LevelData.yoff + 200 &&
        !grow_level(LevelData.Length, LevelData.yoff + 200))
        LevelData.yoff--;
    view_copy();
}

void scroll_view()
{
    int mods = key_shifts & 0x0F;
    if (LevelData.xdec && LevelData.xoff != 0) { LevelData.xoff--; view_copy(); }
    if (LevelData.ydec && LevelData.yoff != 0) { LevelData.yoff--; view_copy(); }
    if (LevelData.xinc && mods == 0 && LevelData.xoff + 320 < LevelData.Length &&
        LevelData.xoff <= MaxStepX) {
        LevelData.xoff++;
        view_copy();
    }
    if (LevelData.yinc && mods == 0 && LevelData.yoff + 200 < LevelData.Height &&
        LevelData.yoff <= MaxStepY) {
        LevelData.yoff++;
        view_copy();
    }
    if (LevelData.xinc && mods == KB_CTRL_FLAG && LevelData.xoff <= MaxStepX) step_right_growing();
    if (LevelData.yinc && mods == KB_CTRL_FLAG && LevelData.yoff <= MaxStepY) step_down_growing();
}

void pointer_sprite()
{
    if (pointer_y() <= 10 && draw == 1) {
        set_pointer_sprite(nullptr);
        draw = 0;
    } else if (pointer_y() > 10 && draw == 0) {
        set_tool_sprite();
        if (Delete) set_pointer_sprite(nullptr);
        draw = 1;
    }
}

void editor_pass()
{
    gKey = 0;
    get_input();
    command_key();
    scroll_view();
    tool_bar();
    pointer_sprite();
    edit_level();
    right_button();
    middle_button();
    wait_refresh();
    present(Canvas);
    Refr = 0;
}
