// Placing, highlighting and deleting objects, and rebuilding the level picture.
#include "editor/place.h"

#include <allegro.h>

#include <cstdlib>
#include <cstring>

#include "editor/state.h"
#include "editor/view.h"
#include "level/globals.h"
#include "shell/present.h"
#include "shell/exits.h"

long place_x()
{
    return (int32_t)(LevelData.xoff - 1 + pointer_x());
}

long place_y()
{
    return (int32_t)(LevelData.yoff - 11 + pointer_y());
}

void resize_array(TItemPos *&pos, unsigned count)
{
    TempPos = (TItemPos *)malloc(count * sizeof(TItemPos) + 1);
    if (!TempPos) equit("Not enough memory...");
    memcpy(TempPos, pos, count * sizeof(TItemPos));
    free(pos);
    pos = (TItemPos *)calloc(count + 10, sizeof(TItemPos));
    if (!pos) equit("Not enough memory...");
    memcpy(pos, TempPos, count * sizeof(TItemPos));
    free(TempPos);
    TempPos = nullptr;
}

// Writes a new block or item into the free record at index count, with no stops.
static void fill_record(TItemPos &r, int kind)
{
    r.x = place_x();
    r.y = place_y();
    r.ident = kind;
    r.Stop1x = r.Stop1y = r.Stop2x = r.Stop2y = 0;
}

// Shows the changed picture after a placement: the separator line and the view.
static void show_placed()
{
    hline(Canvas, 0, 9, 320, 100);
    view_copy();
}

// Places a block or an item of kind `kind` at P: the free record of the
// array, the count, the array's room, and the image drawn into the picture.
static void place_object(TItemPos *&pos, unsigned &count, int kind, BITMAP *image, int w, int h)
{
    TItemPos &r = pos[count];
    fill_record(r, kind);
    long x = r.x, y = r.y;
    count++;
    resize_array(pos, count);
    masked_blit(image, LevelData.LevelBitmap, 0, 0, x, y, w, h);
    wait_refresh();
    show_placed();
    wait_release(1);
}

// Places a block of the active kind at P.
static void place_block()
{
    const TTexture &t = Texture[ActiveTexture];
    place_object(LevelData.BlockPos, LevelData.BlockCount, ActiveTexture, t.Bitmap, t.Width,
                 t.Height);
}

// Places an item of the active kind at P.
static void place_item()
{
    BITMAP *bmp = Item[ActiveItem].Bitmap1;
    place_object(LevelData.ItemPos, LevelData.ItemCount, ActiveItem, bmp, bmp->w, bmp->h);
}

// Waits for the next click with `marker` as the pointer; returns P then.
static void take_stop(BITMAP *marker, int32_t &sx, int32_t &sy)
{
    set_pointer_sprite(marker);
    wait_press();
    sx = place_x();
    sy = place_y();
    wait_release(1);
}

// Places an enemy of the active kind at P, then takes its two patrol stops.
static void place_enemy()
{
    TItemPos &e = LevelData.EnemyPos[LevelData.EnemyCount];
    e.x = place_x();
    e.y = place_y();
    e.ident = ActiveEnemy;
    BITMAP *bmp = Enemy[ActiveEnemy].Bitmap1;
    masked_blit(bmp, LevelData.LevelBitmap, 0, 0, e.x, e.y, bmp->w, bmp->h);
    wait_refresh();
    show_placed();
    wait_release(1);
    take_stop(EnemyStop1Bitmap, e.Stop1x, e.Stop1y);
    take_stop(EnemyStop2Bitmap, e.Stop2x, e.Stop2y);
    set_pointer_sprite(bmp);
    LevelData.EnemyCount++;
    resize_array(LevelData.EnemyPos, LevelData.EnemyCount);
}

// Moves the player start to P and rebuilds the picture to show it there.
static void place_player_start()
{
    Player.x = (unsigned)place_x();
    Player.y = (unsigned)place_y();
    Player.StartX = Player.x;
    Player.StartY = Player.y;
    rebuild_picture();
    show_placed();
    wait_release(1);
}

void place_object()
{
    switch (ItemType) {
    case 0: place_block(); break;
    case 1: place_enemy(); break;
    case 2: place_item(); break;
    case 3: place_player_start(); break;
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

// The image of an object: kind 0 blocks, 1 enemies, 2 items.
static BITMAP *object_image(int kind, const TItemPos &o)
{
    if (kind == 0) return Texture[o.ident].Bitmap;
    if (kind == 1) return Enemy[o.ident].Bitmap1;
    return Item[o.ident].Bitmap1;
}

// Highlights the first object of one array under the pointer position Q
// whose index is not LastIdent.
static void scan_array(const TItemPos *pos, unsigned count, int kind)
{
    unsigned qx = pointer_x() + LevelData.xoff;
    unsigned qy = pointer_y() - 10 + LevelData.yoff;
    for (unsigned a = 0; a < count; a++) {
        const TItemPos &o = pos[a];
        BITMAP *bmp = object_image(kind, o);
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
    scan_array(LevelData.BlockPos, LevelData.BlockCount, 0);
    scan_array(LevelData.EnemyPos, LevelData.EnemyCount, 1);
    scan_array(LevelData.ItemPos, LevelData.ItemCount, 2);
}

// Removes record `index` of an array, moving the later ones down.
static void remove_record(TItemPos *&pos, unsigned &count, unsigned index)
{
    if (index >= count) return;
    memmove(&pos[index], &pos[index + 1], (count - index - 1) * sizeof(TItemPos));
    count--;
    resize_array(pos, count);
}

void delete_object()
{
    if (DeleteType == 0) remove_record(LevelData.BlockPos, LevelData.BlockCount, LastIdent);
    else if (DeleteType == 1) remove_record(LevelData.EnemyPos, LevelData.EnemyCount, LastIdent);
    else if (DeleteType == 2) remove_record(LevelData.ItemPos, LevelData.ItemCount, LastIdent);
    else return;
    rebuild_picture();
    hline(Canvas, 0, 9, 320, 100);
    view_copy();
    DeleteType = 1000;
}

// Draws every record of one array masked into the level picture.
static void draw_array(const TItemPos *pos, unsigned count, int kind)
{
    for (unsigned i = 0; i < count; i++) {
        BITMAP *bmp = object_image(kind, pos[i]);
        masked_blit(bmp, LevelData.LevelBitmap, 0, 0, pos[i].x, pos[i].y, bmp->w, bmp->h);
    }
}

void rebuild_picture()
{
    clear_to_color(LevelData.LevelBitmap, 0);
    draw_array(LevelData.BlockPos, LevelData.BlockCount, 0);
    draw_array(LevelData.EnemyPos, LevelData.EnemyCount, 1);
    draw_array(LevelData.ItemPos, LevelData.ItemCount, 2);
    masked_blit(PlayerStartBitmap, LevelData.LevelBitmap, 0, 0, Player.StartX, Player.StartY, 16,
                8);
}

void edit_level()
{
    if (pointer_y() > 10 && Delete) highlight_object();
    if (Delete && pointer_b() == 1) delete_object();
    if (pointer_b() == 1 && draw == 1 && !Delete) place_object();
}
