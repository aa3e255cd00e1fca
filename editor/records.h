// The records the editor works on: where a click places an object, the
// arrays' room, the boxes objects cover and the object under a point, and
// the moves of many records at once. The sections themselves
// (object_array, object_count, object_image) are the level's, in
// level/levelbuild.h.
#pragma once

#include <utility>
#include <vector>

#include "level/globals.h"
#include "level/levelbuild.h"

// A rectangle of level pixels.
struct TRect {
    int x, y, w, h;
};

// A record of a section and its place in the array.
struct TPlacedRecord {
    unsigned index;
    TItemPos record;
};

// Level position P under the top-left pixel of the pointer's sprite, at 0
// at least and, while the grid is on, rounded down to a multiple of 16.
long place_x();
long place_y();
// Re-allocates an array to count + 10 records, keeping the first count and
// clearing the ten after them.
void resize_array(TItemPos *&pos, unsigned count);

// The box a record of section `kind` covers in the picture; empty (0 x 0)
// for a record of no known kind.
TRect object_rect(int kind, const TItemPos &o);
// The box of the "PS" marker at the player start.
TRect start_rect();
// Finds the object drawn topmost at level pixel (x, y) (the last item, then
// enemy, then block covering it; a record of no known kind covers nothing);
// returns 1 with its section and index, or 0 when there is none.
int object_at(long x, long y, int *kind, unsigned *index);

// Puts records back at their places in section `kind` (the places the
// array had before they were taken out, in array order), moving each
// record of the array once.
void insert_records(int kind, const std::vector<TPlacedRecord> &recs);
// Takes the records at the given places (in array order) out of section
// `kind`, moving each record of the array once.
void remove_records(int kind, const std::vector<TPlacedRecord> &recs);
