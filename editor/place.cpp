// Placing, highlighting and deleting objects.
#include "editor/place.h"

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

#include "editor/picture.h"
#include "editor/pointer.h"
#include "editor/records.h"
#include "editor/select.h"
#include "editor/state.h"
#include "editor/toolbar.h"
#include "editor/undo.h"
#include "editor/view.h"
#include "level/globals.h"
#include "shell/exits.h"
#include "shell/input.h"
#include "shell/present.h"

// The most records of one kind: the file holds each count in 16 bits.
static const unsigned MaxObjects = 65535;

// 1 when array `kind` has room for one more object; otherwise the tool bar
// row says why, and the placing click waits for its release.
static int room_for(int kind)
{
    static const char *const Full[3] = {"At most 65535 blocks!", "At most 65535 enemies!",
                                        "At most 65535 items!"};
    if (object_count(kind) < MaxObjects) return 1;
    show_notice(Full[kind]);
    wait_release(1);
    return 0;
}

// Shows the changed picture after a placement: the separator line and the view.
static void show_placed()
{
    hline(Canvas, 0, 9, 320, 100);
    view_copy();
}

// Adds a block (kind 0) or an item (kind 2) of kind `ident` at (x, y): the
// free record of the array, the count, the array's room, and its box drawn
// again in the picture's order, so that it lies under the kinds drawn
// after its own; `joined` adds it to the undo step of the last placement.
static void add_plain(int kind, int ident, long x, long y, int w, int h, int joined)
{
    TItemPos *&pos = object_array(kind);
    unsigned &count = object_count(kind);
    place_begin(x, y, w, h);
    TItemPos &r = pos[count];
    r.x = x;
    r.y = y;
    r.ident = ident;
    r.Stop1x = r.Stop1y = r.Stop2x = r.Stop2y = 0;
    count++;
    resize_array(pos, count);
    redraw_area(x, y, w, h);
    if (joined)
        place_joined(kind);
    else
        place_done(kind);
}

// Places a block (kind 0) or an item (kind 2) of kind `ident` at P.
static void place_plain(int kind, int ident, int w, int h)
{
    if (!room_for(kind)) return;
    add_plain(kind, ident, place_x(), place_y(), w, h, 0);
    wait_refresh();
    show_placed();
}

// Rounds a division down, also for a negative dividend.
static long floor_div(long a, long b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// While the left button stays down after a block was placed at (x0, y0),
// places blocks of the same kind edge to edge along the pointer's way: on
// the cells of the block's size from there, one step across or down at a
// time, each cell once, within the level; all one step of the undo record.
// The close button or a stop signal ends the drag, as a release does.
static void paint_blocks(long x0, long y0, int w, int h)
{
    std::set<std::pair<long, long>> painted{{0, 0}};
    long ci = 0, cj = 0;
    while ((mouse_b & 1) && !close_requested()) {
        MouseWait();
        const long ti = floor_div(place_x() - x0, w), tj = floor_div(place_y() - y0, h);
        while (ci != ti || cj != tj) {
            if (std::abs(ti - ci) >= std::abs(tj - cj))
                ci += ti > ci ? 1 : -1;
            else
                cj += tj > cj ? 1 : -1;
            const long x = x0 + ci * w, y = y0 + cj * h;
            if (!painted.insert({ci, cj}).second || x < 0 || y < 0 ||
                x >= static_cast<long>(LevelData.Length) ||
                y >= static_cast<long>(LevelData.Height))
                continue;
            if (!room_for(0)) return;
            add_plain(0, ActiveTexture, x, y, w, h, 1);
            show_placed();
        }
    }
}

// Places a block of the active kind at P, and paints more along a drag.
static void place_block()
{
    const TTexture &t = Texture[ActiveTexture];
    const unsigned placed = LevelData.BlockCount;
    const long x = place_x(), y = place_y();
    place_plain(0, ActiveTexture, t.Width, t.Height);
    if (LevelData.BlockCount != placed) paint_blocks(x, y, t.Width, t.Height);
}

// Places an item of the active kind at P.
static void place_item()
{
    BITMAP *bmp = Item[ActiveItem].Bitmap1;
    place_plain(2, ActiveItem, bmp->w, bmp->h);
    wait_release(1);
}

// Waits for the next click with `marker` as the pointer and takes P then;
// returns 0 when the window's close button or Escape came first.
static int take_stop(BITMAP *marker, int32_t &sx, int32_t &sy)
{
    set_pointer_sprite(marker);
    if (wait_press() != Pressed) return 0;
    sx = place_x();
    sy = place_y();
    draw_stop_marker(sx, sy);
    wait_release(1);
    return 1;
}

// Places an enemy of the active kind at P, shown on top while it takes its
// two patrol stops and then drawn in the picture's order; the close button
// or Escape while it waits for them drops the enemy.
static void place_enemy()
{
    if (!room_for(1)) return;
    TItemPos &e = LevelData.EnemyPos[LevelData.EnemyCount];
    e.x = place_x();
    e.y = place_y();
    e.ident = ActiveEnemy;
    BITMAP *bmp = Enemy[ActiveEnemy].Bitmap1;
    place_begin(e.x, e.y, bmp->w, bmp->h);
    masked_blit(bmp, LevelData.LevelBitmap, 0, 0, e.x, e.y, bmp->w, bmp->h);
    wait_refresh();
    show_placed();
    wait_release(1);
    int taken = take_stop(EnemyStop1Bitmap, e.Stop1x, e.Stop1y) &&
                take_stop(EnemyStop2Bitmap, e.Stop2x, e.Stop2y);
    restore_pointer_sprite();
    if (!taken) {
        place_dropped();
        e = TItemPos{};
        show_placed();
        return;
    }
    LevelData.EnemyCount++;
    resize_array(LevelData.EnemyPos, LevelData.EnemyCount);
    const TItemPos &placed = LevelData.EnemyPos[LevelData.EnemyCount - 1];
    redraw_area(placed.x, placed.y, bmp->w, bmp->h);
    place_done(1);
    show_placed();
}

// Moves the player start to P and rebuilds the picture to show it there.
static void place_player_start()
{
    unsigned x = place_x(), y = place_y();
    start_begin(x, y);
    Player.x = x;
    Player.y = y;
    Player.StartX = Player.x;
    Player.StartY = Player.y;
    rebuild_picture();
    rebuild_done();
    show_placed();
    wait_release(1);
}

// Sets a checkpoint's post with its box's top-left at P, as one step.
static void place_checkpoint()
{
    const TLevelState before = level_state();
    if (Checkpoints.size() >= MaxCheckpoints) {
        show_notice("No room for more checkpoints!");
        wait_release(1);
        return;
    }
    Checkpoints.push_back({static_cast<unsigned>(std::max(0L, place_x())),
                           static_cast<unsigned>(std::max(0L, place_y()))});
    if (!replace_done(before)) show_notice("No memory for the picture!");
    show_placed();
    wait_release(1);
}

// The index of the post under level point (x, y), or -1.
static int post_at(long x, long y)
{
    for (size_t i = Checkpoints.size(); i-- > 0;) {
        // In 64 bits: a long is 32 in the browser, where it would be compared
        // unsigned with the post's place.
        const TCheckpoint &c = Checkpoints[i];
        const int64_t left = c.x, top = c.y;
        if (x >= left && x < left + CheckpointW && y >= top && y < top + CheckpointH)
            return static_cast<int>(i);
    }
    return -1;
}

// In delete mode, a click on a post removes it, as one step; 1 when it did.
static int delete_post()
{
    if (pointer_b() != 1 || pointer_y() <= 10) return 0;
    const int i =
        post_at((long)pointer_x() + LevelData.xoff, (long)pointer_y() - 10 + LevelData.yoff);
    if (i < 0) return 0;
    const TLevelState before = level_state();
    Checkpoints.erase(Checkpoints.begin() + i);
    replace_done(before);
    view_copy();
    wait_release(1);
    return 1;
}

// 1 when the box of the current tool's object at P reaches into the level;
// otherwise the tool bar row says so, and the click waits for its release.
static int inside_level()
{
    // (In long, which may be no wider than the sizes' unsigned int.)
    if (place_x() < static_cast<long>(LevelData.Length) &&
        place_y() < static_cast<long>(LevelData.Height))
        return 1;
    show_notice("Outside the level!");
    wait_release(1);
    return 0;
}

void place_object()
{
    if (!inside_level()) return;
    switch (ItemType) {
    case 0: place_block(); break;
    case 1: place_enemy(); break;
    case 2: place_item(); break;
    case 3: place_player_start(); break;
    case 4: place_checkpoint(); break;
    }
}

// Draws colour-125 dots every second pixel over an object's box, on Canvas only.
static void draw_dots(const TItemPos &o, unsigned w, unsigned h)
{
    for (unsigned X = o.x; X < (unsigned)o.x + w; X += 2)
        for (unsigned Y = o.y; Y < (unsigned)o.y + h; Y += 2) {
            long sx = (long)X - LevelData.xoff;
            long sy = (long)Y - LevelData.yoff + 10;
            if (sx >= 0 && sx < Canvas->w && sy >= 0 && sy < Canvas->h)
                _putpixel(Canvas, sx, sy, 125);
        }
}

// Highlights the first object of one array under the pointer position Q
// whose index is not LastIdent.
static void scan_array(int kind)
{
    const TItemPos *pos = object_array(kind);
    unsigned qx = pointer_x() + LevelData.xoff;
    unsigned qy = pointer_y() - 10 + LevelData.yoff;
    for (unsigned a = 0; a < object_count(kind); a++) {
        const TItemPos &o = pos[a];
        BITMAP *bmp = object_image(kind, o);
        if (!bmp) continue;
        unsigned x = o.x, y = o.y, w = bmp->w, h = bmp->h;
        if (!(x < qx && qx < x + w && y < qy && qy < y + h) || (int)a == LastIdent) continue;
        LastIdent = a;
        DeleteType = kind;
        view_copy();
        draw_dots(o, w, h);
        return;
    }
}

void highlight_object()
{
    for (int kind = 0; kind < 3; kind++) scan_array(kind);
}

// Removes record `index` of an array, moving the later ones down.
static void remove_record(TItemPos *&pos, unsigned &count, unsigned index)
{
    memmove(&pos[index], &pos[index + 1], (count - index - 1) * sizeof(TItemPos));
    count--;
    resize_array(pos, count);
}

void delete_object()
{
    if (DeleteType < 0 || DeleteType > 2) return;
    unsigned index = LastIdent;
    if (index >= object_count(DeleteType)) return;
    delete_begin(DeleteType, index);
    remove_record(object_array(DeleteType), object_count(DeleteType), index);
    rebuild_picture();
    rebuild_done();
    hline(Canvas, 0, 9, 320, 100);
    view_copy();
    DeleteType = 1000;
    LastIdent = 1000;
}

void pick_object()
{
    if (pointer_y() <= 10) return;
    const long x = (long)pointer_x() + LevelData.xoff, y = (long)pointer_y() - 10 + LevelData.yoff;
    const TRect ps = start_rect();
    int kind;
    unsigned index;
    if (StartShown && x >= ps.x && x < ps.x + ps.w && y >= ps.y && y < ps.y + ps.h) {
        kind = 3;
    } else if (object_at(x, y, &kind, &index)) {
        int &active = kind == 0 ? ActiveTexture : kind == 1 ? ActiveEnemy : ActiveItem;
        active = object_array(kind)[index].ident;
    } else {
        return;
    }
    select_tool(0);
    Delete = 0;
    ItemType = kind;
    restore_pointer_sprite();
}

void edit_level()
{
    if (pointer_y() > 10 && Delete) highlight_object();
    if (Delete && delete_post()) return;
    if (Delete && pointer_b() == 1)
        delete_object();
    else
        end_gesture(Deleted);
    if (pointer_b() == 1 && draw == 1 && !Delete) place_object();
}
