// The editor loop, its keys, scrolling and growth, and the pointer sprite.
#include "editor/view.h"

#include <allegro.h>

#include <algorithm>

#include "editor/naming.h"
#include "editor/picture.h"
#include "editor/place.h"
#include "editor/readout.h"
#include "editor/state.h"
#include "editor/testplay.h"
#include "editor/toolbar.h"
#include "editor/undo.h"
#include "level/globals.h"
#include "play/controls.h"
#include "shell/events.h"
#include "shell/exits.h"
#include "shell/input.h"
#include "shell/present.h"

// Largest xoff and yoff from which the view still steps on: the level then
// stays within 65535 x 65535, the largest size the file can hold.
static const unsigned MaxStepX = 65214;
static const unsigned MaxStepY = 65334;

// The sprite of the current tool's object; its size is the object's size.
static BITMAP *tool_sprite()
{
    switch (ItemType) {
    case 0: return Texture[ActiveTexture].Bitmap;
    case 1: return Enemy[ActiveEnemy].Bitmap1;
    case 2: return Item[ActiveItem].Bitmap1;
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

void draw_stop_marker(long x, long y)
{
    long sx = x - (long)LevelData.xoff, sy = y - (long)LevelData.yoff + 10;
    if (sx < -3 || sx >= 320 || sy < 3 || sy >= 200) return;
    set_clip_rect(Canvas, 0, 10, 319, 199);
    vline(Canvas, sx, sy, sy + 7, 125);
    rectfill(Canvas, sx + 1, sy, sx + 3, sy + 2, 125);
    set_clip_rect(Canvas, 0, 0, 319, 199);
}

// Marks the two stops of every enemy whose box is in view.
static void draw_stop_markers()
{
    long left = LevelData.xoff, top = LevelData.yoff;
    for (unsigned i = 0; i < LevelData.EnemyCount; i++) {
        const TItemPos &e = LevelData.EnemyPos[i];
        BITMAP *bmp = object_image(1, e);
        if (!bmp || e.x + bmp->w <= left || e.x >= left + 320 || e.y + bmp->h <= top ||
            e.y >= top + 190)
            continue;
        draw_stop_marker(e.Stop1x, e.Stop1y);
        draw_stop_marker(e.Stop2x, e.Stop2y);
    }
}

void view_copy()
{
    blit(LevelData.LevelBitmap, Canvas, LevelData.xoff, LevelData.yoff, 0, 10, LevelData.Length,
         LevelData.Height);
    draw_stop_markers();
}

// Moves the view by (dx, dy), within the level.
static void move_view(long dx, long dy)
{
    long max_x = LevelData.Length > 320 ? LevelData.Length - 320 : 0;
    long max_y = LevelData.Height > 200 ? LevelData.Height - 200 : 0;
    LevelData.xoff = std::clamp((long)LevelData.xoff + dx, 0L, max_x);
    LevelData.yoff = std::clamp((long)LevelData.yoff + dy, 0L, max_y);
    view_copy();
}

// Undoes (redo 0) or redoes (redo 1) a step and shows the picture; the
// object marked for deleting is forgotten, as its index may have changed.
static void undo_or_redo(int redo)
{
    if (!(redo ? redo_step() : undo_step())) return;
    DeleteType = 1000;
    LastIdent = 1000;
    hline(Canvas, 0, 9, 320, 100);
    view_copy();
}

void command_key()
{
    int scan = gKey >> 8, shifts = key_shifts | pressed_shifts(gKey);
    if ((shifts & KB_CTRL_FLAG) && (scan == 0x2C || scan == 0x15)) {
        undo_or_redo(scan == 0x15 || (shifts & KB_SHIFT_FLAG));
        return;
    }
    switch (gKey) {
    case 0x011B: done = 1; break;
    case 0x1265: position_pointer(pointer_x(), pointer_y() - tool_height()); break;
    case 0x2064: position_pointer(pointer_x(), pointer_y() + tool_height()); break;
    case 0x1F73: position_pointer(pointer_x() - tool_width(), pointer_y()); break;
    case 0x2166: position_pointer(pointer_x() + tool_width(), pointer_y()); break;
    case 0x3F00: test_play(shifts & KB_SHIFT_FLAG ? 1 : 0); break;
    case 0x2267: Grid = !Grid; break;
    case 0x316E: start_naming(); break;
    case 0x4900: move_view(0, -190); break;
    case 0x5100: move_view(0, 190); break;
    case 0x4700: move_view(-320, 0); break;
    case 0x4F00: move_view(320, 0); break;
    }
}

int grow_level(unsigned length, unsigned height)
{
    unsigned old_length = LevelData.Length, old_height = LevelData.Height;
    if (!resize_picture(length, height)) return 0;
    grow_done(old_length, old_height);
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
    if (LevelData.xdec && LevelData.xoff != 0) {
        LevelData.xoff--;
        view_copy();
    }
    if (LevelData.ydec && LevelData.yoff != 0) {
        LevelData.yoff--;
        view_copy();
    }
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
    if (mods != KB_CTRL_FLAG || !(LevelData.xinc || LevelData.yinc)) end_gesture(Grown);
}

void restore_pointer_sprite()
{
    if (draw == 1 && !Delete)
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

// Acts on this pass's key: typed into the name while one is typed (the
// close button then ends the editor), else a command.
static void take_key(int closing)
{
    if (!Naming) {
        command_key();
    } else if (closing) {
        cancel_naming();
        done = 1;
    } else {
        name_key();
    }
}

// 1 while a pass would change nothing before the next event: no notice
// counting down, no scroll key and no mouse button held.
static int idle()
{
    return !notice_shown() && !LevelData.xinc && !LevelData.xdec && !LevelData.yinc &&
           !LevelData.ydec && !mouse_b;
}

void editor_pass()
{
    if (idle()) wait_for_input(-1);
    int closing = close_requested();
    gKey = 0;
    get_input();
    take_key(closing);
    scroll_view();
    tool_bar();
    pointer_sprite();
    edit_level();
    right_button();
    middle_button();
    notice_pass();
    update_readout();
    show_frame(Canvas);
}
