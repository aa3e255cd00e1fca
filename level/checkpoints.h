// Checkpoints: posts placed in a level, where play restarts after a death
// once the player has passed one. They live in an optional section after
// the items: the magic "VKCP", a 16-bit length of what follows, then four
// bytes a checkpoint (x and y, high byte first). A level without
// checkpoints has no such section, so its file is as it always was; a
// reader that finds none has none.
#pragma once

#include <allegro.h>

#include <cstdio>
#include <string>
#include <vector>

// A checkpoint's post: the top-left of its box in level pixels.
struct TCheckpoint {
    unsigned x, y;
};

// The post's box, and the most checkpoints a level holds.
const unsigned CheckpointW = 8, CheckpointH = 32;
const unsigned MaxCheckpoints = 256;

// Draws a post with its box's top-left at (x, y) into `b` (clipped as `b`
// clips): a pole on a foot, its flag lowered or, with `raised`, at the top.
void draw_post(BITMAP *b, int x, int y, int raised);

// The level's checkpoints, in the order of the file.
extern std::vector<TCheckpoint> Checkpoints;

// Reads the checkpoint section that may follow the items (F just after
// them) into Checkpoints. Nothing there: none. A section that is damaged
// (another magic, a length that is no whole number of checkpoints or more
// than the file holds, bytes after it) is named on stderr, with the file's
// name, and left out: the level is played without checkpoints.
void read_checkpoints(FILE *F, const char *filename);
// Writes the section when there are checkpoints, nothing when there are
// none; returns 0 when every write succeeded.
int write_checkpoints(FILE *F);
// The section's bytes as write_checkpoints writes them.
std::vector<unsigned char> checkpoint_bytes();
