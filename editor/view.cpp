// The editor's view of the level: the copy, the stop markers, scrolling and growth.
#include "editor/view.h"

#include <allegro.h>

#include <algorithm>

#include "editor/picture.h"
#include "editor/records.h"
#include "editor/state.h"
#include "editor/undo.h"
#include "level/globals.h"

// Largest xoff and yoff from which the view still steps on: the level then
// stays within 65535 x 65535, the largest size the file can hold.
static const unsigned MaxStepX = 65214;
static const unsigned MaxStepY = 65334;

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

// Paints the part of the view that lies beyond the level's right or bottom
// edge, where a level smaller than the view ends, in the outside's colour.
static void paint_outside()
{
    long right = (long)LevelData.Length - LevelData.xoff;
    long bottom = (long)LevelData.Height - LevelData.yoff + 10;
    if (right < 320) rectfill(Canvas, std::max(right, 0L), 10, 319, 199, OutsideColour);
    if (bottom < 200) rectfill(Canvas, 0, std::max(bottom, 10L), 319, 199, OutsideColour);
}

// Copies the view with play's backdrop under the level, as play lays it:
// rows 10-199 of the backdrop image in tiles of 320 columns along the
// level's top 190 rows, colour 0 below them.
static void copy_over_backdrop()
{
    const long xoff = LevelData.xoff, yoff = LevelData.yoff;
    const long right = std::min<long>(xoff + 320, LevelData.Length);
    const long bottom = std::min<long>({yoff + 190, 190, (long)LevelData.Height});
    rectfill(Canvas, 0, 10, 319, 199, 0);
    for (long x = xoff; x < right; x += 320 - x % 320) {
        const long w = std::min(320 - x % 320, right - x);
        blit(LevelData.Background, Canvas, x % 320, yoff + 10, x - xoff, 10, w, bottom - yoff);
    }
    masked_blit(LevelData.LevelBitmap, Canvas, xoff, yoff, 0, 10, LevelData.Length,
                LevelData.Height);
}

void view_copy()
{
    if (Backdrop && LevelData.Background)
        copy_over_backdrop();
    else
        blit(LevelData.LevelBitmap, Canvas, LevelData.xoff, LevelData.yoff, 0, 10, LevelData.Length,
             LevelData.Height);
    paint_outside();
    draw_stop_markers();
}

void move_view(long dx, long dy)
{
    long max_x = LevelData.Length > 320 ? LevelData.Length - 320 : 0;
    long max_y = LevelData.Height > 200 ? LevelData.Height - 200 : 0;
    LevelData.xoff = std::clamp((long)LevelData.xoff + dx, 0L, max_x);
    LevelData.yoff = std::clamp((long)LevelData.yoff + dy, 0L, max_y);
    view_copy();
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
