// The level picture as a window on a larger bitmap, and its growth.
#include "editor/picture.h"

#include <algorithm>
#include <climits>

#include "editor/state.h"
#include "level/globals.h"

BITMAP *PictureStore = nullptr;

// The largest width or height a level file can hold.
static const unsigned MaxSide = 65535;

// Room for `need` in one direction, from a room of `room`: unchanged while
// it fits, else at least half as much again and at least one more `step`.
static unsigned more_room(unsigned room, unsigned need, unsigned step) {
    if (need <= room) return room;
    return std::min(MaxSide, std::max({need, room + room / 2, room + step}));
}

// A new room of about w x h for a picture of at least need_w x need_h,
// with the old picture copied into its top left; null when none can be had.
static BITMAP *new_room(unsigned w, unsigned h, unsigned need_w, unsigned need_h) {
    if ((unsigned long long)w * h > INT_MAX) h = std::max(need_h, (unsigned)(INT_MAX / w));
    if ((unsigned long long)w * h > INT_MAX) w = std::max(need_w, (unsigned)(INT_MAX / h));
    BITMAP *room = nullptr;
    if ((unsigned long long)w * h <= INT_MAX) room = create_bitmap(w, h);
    if (!room) room = create_bitmap(need_w, need_h);
    if (!room) return nullptr;
    BITMAP *old = LevelData.LevelBitmap;
    blit(old, room, 0, 0, 0, 0, old->w, old->h);
    return room;
}

int resize_picture(unsigned length, unsigned height) {
    if (length == 0 || height == 0 || (unsigned long long)length * height > INT_MAX) return 0;
    BITMAP *old = LevelData.LevelBitmap;
    BITMAP *room = PictureStore ? PictureStore : old;
    unsigned w = more_room(room->w, length, 320), h = more_room(room->h, height, 200);
    if (w != (unsigned)room->w || h != (unsigned)room->h) {
        TempBitmap = new_room(w, h, length, height);
        if (!TempBitmap) return 0;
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
    unsigned kept_h = std::min(old_h, height);
    if (length > old_w) rectfill(pic, old_w, 0, length - 1, kept_h - 1, 0);
    if (height > old_h) rectfill(pic, 0, old_h, length - 1, height - 1, 0);
    LevelData.Length = length;
    LevelData.Height = height;
    return 1;
}

void release_picture() {
    if (LevelData.LevelBitmap && LevelData.LevelBitmap != PictureStore)
        destroy_bitmap(LevelData.LevelBitmap);
    if (PictureStore) destroy_bitmap(PictureStore);
    LevelData.LevelBitmap = nullptr;
    PictureStore = nullptr;
}
