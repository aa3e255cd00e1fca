// The placing position and the room of the editor's object arrays.
#include "editor/records.h"

#include <cstdlib>
#include <cstring>

#include "editor/state.h"
#include "shell/exits.h"
#include "shell/present.h"

// A level coordinate of P: 0 at least, and on the grid while it is on.
static long snap(long v)
{
    if (v < 0) v = 0;
    return Grid ? v - v % 16 : v;
}

long place_x()
{
    // With xoff 40 and the pointer at column 20 this gives 59, which the grid rounds down to 48.
    return snap((long)LevelData.xoff - 1 + pointer_x());
}

long place_y()
{
    return snap((long)LevelData.yoff - 11 + pointer_y());
}

void resize_array(TItemPos *&pos, unsigned count)
{
    // The block may move, so pointers taken from the array earlier go stale; pos is a reference
    // and follows it. Shrinking drops what lies past count.
    TItemPos *room = (TItemPos *)realloc(pos, (count + 10) * sizeof(TItemPos));
    if (!room) equit("Not enough memory...");
    pos = room;
    memset(&pos[count], 0, 10 * sizeof(TItemPos));
}

TRect object_rect(int kind, const TItemPos &o)
{
    BITMAP *bmp = object_image(kind, o);
    if (!bmp) return {o.x, o.y, 0, 0};
    return {o.x, o.y, bmp->w, bmp->h};
}

TRect start_rect()
{
    return {(int)Player.StartX, (int)Player.StartY, 16, 8};
}

// 1 when level pixel (x, y) lies in the box.
static int covers(const TRect &r, long x, long y)
{
    return x >= r.x && x < (long)r.x + r.w && y >= r.y && y < (long)r.y + r.h;
}

int object_at(long x, long y, int *kind, unsigned *index)
{
    // Goes against the drawing order, sections 2 to 0 and each from its last record, so the first
    // hit is the topmost.
    for (int k = 2; k >= 0; k--) {
        const TItemPos *pos = object_array(k);
        for (unsigned i = object_count(k); i-- > 0;) {
            if (!covers(object_rect(k, pos[i]), x, y)) continue;
            *kind = k;
            *index = i;
            return 1;
        }
    }
    return 0;
}

void insert_records(int kind, const std::vector<TPlacedRecord> &recs)
{
    if (recs.empty()) return;
    TItemPos *&pos = object_array(kind);
    unsigned &count = object_count(kind);
    unsigned src = count;
    count += recs.size();
    resize_array(pos, count);
    unsigned dst = count;
    // Works from the back so that no record is overwritten before it moves: with A B C and places
    // 1 and 3, C goes to 4, then B to 2, and A stays. Needs recs in ascending index order.
    for (size_t j = recs.size(); j-- > 0;) {
        unsigned at = recs[j].index, n = dst - at - 1;
        memmove(&pos[at + 1], &pos[src - n], n * sizeof(TItemPos));
        src -= n;
        dst = at;
        pos[at] = recs[j].record;
    }
}

void remove_records(int kind, const std::vector<TPlacedRecord> &recs)
{
    if (recs.empty()) return;
    TItemPos *&pos = object_array(kind);
    unsigned &count = object_count(kind);
    unsigned dst = recs[0].index;
    for (size_t j = 0; j < recs.size(); j++) {
        unsigned from = recs[j].index + 1;
        unsigned to = j + 1 < recs.size() ? recs[j + 1].index : count;
        // Slides each run of kept records down to dst, front to back: taking 1 and 3 out of five
        // moves record 2 to 1, then 4 to 2.
        memmove(&pos[dst], &pos[from], (to - from) * sizeof(TItemPos));
        dst += to - from;
    }
    count -= recs.size();
    resize_array(pos, count);
}
