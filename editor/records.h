// The records the editor works on: where a click places an object, and the
// arrays' room. The sections themselves (object_array, object_count,
// object_image) are the level's, in level/levelbuild.h.
#pragma once

#include "level/globals.h"
#include "level/levelbuild.h"

// Level position P under the top-left pixel of the pointer's sprite, at 0
// at least and, while the grid is on, rounded down to a multiple of 16.
long place_x();
long place_y();
// Re-allocates an array to count + 10 records, keeping the first count and
// clearing the ten after them.
void resize_array(TItemPos *&pos, unsigned count);
