// The benchmarks' large level, shared by the frame benchmarks.
#pragma once

#include <vector>

#include "level/globals.h"

// The records of a generated level, kept alive while it is loaded.
struct LargeLevel {
    std::vector<TItemPos> blocks, enemies, items;
};

// Builds a length x height level from records, as the loader builds one: a
// floor two blocks deep along the bottom, a platform every 160 pixels
// above it, 200 enemies patrolling the floor and 200 items over it; the
// player stands on the floor at the left with the view at the bottom.
void make_large_level(LargeLevel &level, unsigned length, unsigned height);
// Puts the player and the view back to the large level's start.
void restart_large_level();
// Releases the large level's pictures and mask.
void release_large_level();
