// The level picture as a window on a larger room of rows, and its growth.
#include "editor/picture.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "editor/state.h"
#include "level/checkpoints.h"
#include "level/globals.h"
#include "level/levelbuild.h"
#include "level/levelmemory.h"

BITMAP *PictureStore = nullptr;
int StartShown = 0;

// The largest width or height a level file can hold.
static const unsigned MaxSide = 65535;

// The rows that the picture's row table holds: the room's height when the
// picture was made as a window on it.
static unsigned WindowRows = 0;

// The blocks of rows a room is made of, kept in the room's `extra`.
struct RoomRows {
    std::vector<unsigned char *> blocks;
};

// Room for `need` in one direction, from a room of `room`: unchanged while
// it fits, else at least half as much again and at least one more `step`.
static unsigned more_room(unsigned room, unsigned need, unsigned step)
{
    if (need <= room) return room;
    return std::min(MaxSide, std::max({need, room + room / 2, room + step}));
}

// Adds `rows` rows of the room's width to its bottom, as one new block of
// memory (its pixels not cleared); returns 0 when they cannot be had.
static int add_rows(BITMAP *room, unsigned rows)
{
    if (room->h + rows > MaxSide) return 0;
    RoomRows *own = static_cast<RoomRows *>(room->extra);
    unsigned char *block = static_cast<unsigned char *>(malloc((size_t)room->w * rows));
    if (!block) return 0;
    own->blocks.push_back(block);
    for (unsigned r = 0; r < rows; r++) room->line[room->h + r] = block + (size_t)r * room->w;
    room->h += rows;
    room->cb = room->h;
    return 1;
}

// Releases a room made by new_room.
static void free_room(BITMAP *room)
{
    if (!room) return;
    RoomRows *own = static_cast<RoomRows *>(room->extra);
    for (unsigned char *block : own->blocks) free(block);
    delete own;
    free(room);
}

// A room of w x h pixels: a memory bitmap of the library's kind, drawn on
// through its row table like any other, whose rows lie in blocks of their
// own, so that rows can be added below without moving the others. Its row
// table has room for the largest level. Null when it cannot be had.
static BITMAP *new_room(unsigned w, unsigned h)
{
    BITMAP *model = create_bitmap(1, 1);
    if (!model) return nullptr;
    BITMAP *room =
        static_cast<BITMAP *>(malloc(sizeof(BITMAP) + MaxSide * sizeof(unsigned char *)));
    RoomRows *own = new (std::nothrow) RoomRows;
    if (room && own) {
        *room = *model;
        room->w = room->cr = w;
        room->h = room->cb = 0;
        room->cl = room->ct = 0;
        room->clip = TRUE;
        room->dat = nullptr;
        room->id = 0;
        room->extra = own;
    }
    destroy_bitmap(model);
    if (!room || !own) {
        free(room);
        delete own;
        return nullptr;
    }
    if (!add_rows(room, h)) {
        free_room(room);
        return nullptr;
    }
    return room;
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
    BITMAP *room = level_fits_memory(bitmap_bytes(w, h)) ? new_room(w, h) : nullptr;
    if (!room && level_fits_memory(bitmap_bytes(need_w, need_h))) room = new_room(need_w, need_h);
    return room;
}

// Adds rows to the room for a picture `height` high: half as many again
// at least (200 at least), within 65535 and the library's int-sized
// bitmaps, or only as many as needed when that many cannot be had or do
// not fit the level's memory budget. Returns 0 when none can.
static int grow_room_down(BITMAP *room, unsigned height)
{
    unsigned rows = more_room(room->h, height, 200);
    if ((unsigned long long)room->w * rows > INT_MAX)
        rows = std::max(height, (unsigned)(INT_MAX / room->w));
    for (unsigned want : {rows, height}) {
        if ((unsigned long long)room->w * want <= INT_MAX &&
            level_fits_memory(bitmap_bytes(room->w, want)) && add_rows(room, want - room->h))
            return 1;
    }
    return 0;
}

// The picture length x height as a window on the room's top left: a
// sub-bitmap as tall as the room, so that its height can change in place.
static BITMAP *window_on(BITMAP *room, unsigned length, unsigned height)
{
    BITMAP *pic = create_sub_bitmap(room, 0, 0, length, room->h);
    if (!pic) return nullptr;
    pic->h = pic->cb = height;
    return pic;
}

BITMAP *new_picture(unsigned length, unsigned height)
{
    if (length == 0 || height == 0 || (unsigned long long)length * height > INT_MAX) return nullptr;
    BITMAP *room = make_room(more_room(length, length + 1, 320), more_room(height, height + 1, 200),
                             length, height, height > length);
    if (!room) return nullptr;
    BITMAP *pic = window_on(room, length, height);
    if (!pic) {
        free_room(room);
        return nullptr;
    }
    PictureStore = room;
    WindowRows = room->h;
    return pic;
}

// The room the picture moves into while its width nears its room's, a
// share of the rows each time the picture changes size, so that no step of
// a growth copies the whole picture; null while there is none. The first
// MovedRows rows of the picture's row table lie in it.
static BITMAP *NextRoom = nullptr;
static unsigned MovedRows = 0;

// Moves the picture's rows from MovedRows up to `rows` into NextRoom: the
// pixels of the level's own rows copied, the row table pointed at the new
// rows. Once every row has moved, NextRoom is the picture's room.
static void move_rows(unsigned rows)
{
    BITMAP *pic = LevelData.LevelBitmap;
    for (; MovedRows < rows; MovedRows++) {
        unsigned char *to = NextRoom->line[MovedRows];
        if (MovedRows < (unsigned)pic->h) memcpy(to, pic->line[MovedRows], pic->w);
        pic->line[MovedRows] = to;
    }
    if (MovedRows < (unsigned)PictureStore->h) return;
    free_room(PictureStore);
    PictureStore = NextRoom;
    NextRoom = nullptr;
}

// Starts moving the picture into a room half as wide again (a screen at
// least) once its width has passed two thirds of its room's, when such a
// room fits beside it within the library's int-sized bitmaps and the
// level's memory budget.
static void start_move()
{
    BITMAP *room = PictureStore;
    if (NextRoom || !room || (unsigned)room->w >= MaxSide || WindowRows != (unsigned)room->h ||
        3ull * LevelData.Length < 2ull * room->w)
        return;
    const unsigned w = more_room(room->w, room->w + 1, 320);
    if ((unsigned long long)w * room->h > INT_MAX ||
        !level_fits_memory(bitmap_bytes(room->w, room->h) + bitmap_bytes(w, room->h)))
        return;
    NextRoom = new_room(w, room->h);
    MovedRows = 0;
}

// Moves the share of the rows left that has every row moved by the time
// the picture's width reaches its room's.
static void move_share()
{
    if (!NextRoom) return;
    const unsigned left = PictureStore->h - MovedRows;
    const unsigned steps = std::max(1u, PictureStore->w - LevelData.Length);
    move_rows(MovedRows + (left + steps - 1) / steps);
}

unsigned long long picture_bytes()
{
    const BITMAP *room = PictureStore ? PictureStore : LevelData.LevelBitmap;
    unsigned long long bytes = bitmap_bytes(room->w, room->h);
    if (NextRoom) bytes += bitmap_bytes(NextRoom->w, NextRoom->h);
    return bytes;
}

int resize_picture(unsigned length, unsigned height)
{
    if (length == 0 || height == 0 || (unsigned long long)length * height > INT_MAX) return 0;
    // A size that the room does not hold: the move into the next room ends first.
    if (NextRoom && (length > (unsigned)PictureStore->w || height > (unsigned)PictureStore->h))
        move_rows(PictureStore->h);
    BITMAP *old = LevelData.LevelBitmap;
    const unsigned old_w = old->w, old_h = old->h;
    BITMAP *room = PictureStore;
    // A wider room, or a first room for a picture that is a bitmap of its
    // own: the picture copied into it through TempBitmap.
    if (!room || length > (unsigned)room->w) {
        const unsigned from_w = room ? room->w : old_w, from_h = room ? room->h : old_h;
        const unsigned w = more_room(from_w, length, 320), h = more_room(from_h, height, 200);
        TempBitmap = make_room(w, h, length, height, h != from_h);
        if (!TempBitmap) return 0;
        blit(old, TempBitmap, 0, 0, 0, 0, old_w, old_h);
    }
    BITMAP *target = TempBitmap ? TempBitmap : room;
    const unsigned rows = target->h;
    BITMAP *pic = old;
    if (height <= rows || grow_room_down(target, height)) {
        if (target != room || (unsigned)target->h != rows || WindowRows != rows)
            pic = window_on(target, length, height);
    } else {
        pic = nullptr;
    }
    if (!pic) {
        free_room(TempBitmap);
        TempBitmap = nullptr;
        return 0;
    }
    if (pic != old) {
        destroy_bitmap(old);
        WindowRows = target->h;
    }
    if (target != room) free_room(room);
    PictureStore = target;
    TempBitmap = nullptr;
    pic->w = pic->cr = length;
    pic->h = pic->cb = height;
    pic->cl = pic->ct = 0;
    LevelData.LevelBitmap = pic;
    LevelData.Length = length;
    LevelData.Height = height;
    const unsigned kept_h = std::min(old_h, height);
    if (length > old_w) redraw_area(old_w, 0, length - old_w, kept_h);
    if (height > old_h) redraw_area(0, old_h, length, height - old_h);
    start_move();
    move_share();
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
    for (const TCheckpoint &c : Checkpoints) draw_post(pic, c.x, c.y, 0);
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
    if (LevelData.LevelBitmap) destroy_bitmap(LevelData.LevelBitmap);
    free_room(PictureStore);
    free_room(NextRoom);
    LevelData.LevelBitmap = nullptr;
    PictureStore = NextRoom = nullptr;
}
