// The level picture as a window on a larger bitmap, and its growth.
#include "editor/picture.h"

#include <algorithm>
#include <climits>

#include "editor/state.h"
#include "level/globals.h"
#include "level/levelbuild.h"
#include "level/levelmemory.h"

BITMAP *PictureStore = nullptr;
int StartShown = 0;

// The largest width or height a level file can hold.
static const unsigned MaxSide = 65535;

// Room for `need` in one direction, from a room of `room`: unchanged while
// it fits, else at least half as much again and at least one more `step`.
static unsigned more_room(unsigned room, unsigned need, unsigned step)
{
    if (need <= room) return room;
    return std::min(MaxSide, std::max({need, room + room / 2, room + step}));
}

// A room of about w x h for a picture of at least need_w x need_h, within
// the library's int-sized bitmaps (the other direction's spare room goes
// first when `keep_h`, else the height's), or of the need alone when the
// larger one cannot be had or does not fit the level's memory budget; null
// when neither can.
static BITMAP *make_room(unsigned w, unsigned h, unsigned need_w, unsigned need_h, int keep_h)
{
    auto too_large = [&] { return (unsigned long long)w * h > INT_MAX; };
    if (keep_h && too_large()) w = std::max(need_w, (unsigned)(INT_MAX / h));
    if (keep_h && too_large()) h = INT_MAX / w;
    if (!keep_h && too_large()) h = std::max(need_h, (unsigned)(INT_MAX / w));
    if (!keep_h && too_large()) w = INT_MAX / h;
    BITMAP *room = level_fits_memory(bitmap_bytes(w, h)) ? create_bitmap(w, h) : nullptr;
    if (!room && level_fits_memory(bitmap_bytes(need_w, need_h)))
        room = create_bitmap(need_w, need_h);
    return room;
}

BITMAP *new_picture(unsigned length, unsigned height)
{
    if (length == 0 || height == 0 || (unsigned long long)length * height > INT_MAX) return nullptr;
    BITMAP *room = make_room(more_room(length, length + 1, 320), more_room(height, height + 1, 200),
                             length, height, height > length);
    if (!room) return nullptr;
    BITMAP *pic = create_sub_bitmap(room, 0, 0, length, height);
    if (!pic) {
        destroy_bitmap(room);
        return nullptr;
    }
    PictureStore = room;
    return pic;
}

int resize_picture(unsigned length, unsigned height)
{
    if (length == 0 || height == 0 || (unsigned long long)length * height > INT_MAX) return 0;
    BITMAP *old = LevelData.LevelBitmap;
    BITMAP *room = PictureStore ? PictureStore : old;
    unsigned w = more_room(room->w, length, 320), h = more_room(room->h, height, 200);
    if (w != (unsigned)room->w || h != (unsigned)room->h) {
        TempBitmap = make_room(w, h, length, height, h != (unsigned)room->h);
        if (!TempBitmap) return 0;
        blit(old, TempBitmap, 0, 0, 0, 0, old->w, old->h);
    }
    BITMAP *target = TempBitmap ? TempBitmap : room;
    BITMAP *pic = create_sub_bitmap(target, 0, 0, length, height);
    if (!pic) {
        if (TempBitmap) destroy_bitmap(TempBitmap);
        TempBitmap = nullptr;
        return 0;
    }
    unsigned old_w = old->w, old_h = old->h;
    if (PictureStore) destroy_bitmap(old);
    if (target != room) destroy_bitmap(room);
    PictureStore = target;
    TempBitmap = nullptr;
    LevelData.LevelBitmap = pic;
    LevelData.Length = length;
    LevelData.Height = height;
    unsigned kept_h = std::min(old_h, height);
    if (length > old_w) redraw_area(old_w, 0, length - old_w, kept_h);
    if (height > old_h) redraw_area(0, old_h, length, height - old_h);
    return 1;
}

void redraw_area(int x, int y, int w, int h)
{
    BITMAP *pic = LevelData.LevelBitmap;
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min((long long)x + w, (long long)pic->w) - 1;
    int y1 = std::min((long long)y + h, (long long)pic->h) - 1;
    if (x1 < x0 || y1 < y0) return;
    set_clip_rect(pic, x0, y0, x1, y1);
    rectfill(pic, x0, y0, x1, y1, 0);
    for (int kind = 0; kind < 3; kind++) draw_section(pic, kind);
    // The marker as PlayerStartBitmap holds it, "PS" in colour 125, masked.
    if (StartShown) textout_ex(pic, font, "PS", Player.StartX, Player.StartY, 125, -1);
    set_clip_rect(pic, 0, 0, pic->w - 1, pic->h - 1);
}

void rebuild_picture()
{
    StartShown = 1;
    redraw_area(0, 0, LevelData.LevelBitmap->w, LevelData.LevelBitmap->h);
}

void release_picture()
{
    if (LevelData.LevelBitmap && LevelData.LevelBitmap != PictureStore)
        destroy_bitmap(LevelData.LevelBitmap);
    if (PictureStore) destroy_bitmap(PictureStore);
    LevelData.LevelBitmap = nullptr;
    PictureStore = nullptr;
}
