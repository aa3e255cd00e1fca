// Building a level from its records, the one way that play's loader, the
// editor's reader and test-play share: the sections' arrays and their
// records readied, and the pictures and the collision mask drawn from them.
//
// A section is one of the three object arrays of LevelData: kind 0 the
// blocks, 1 the enemies, 2 the items.
#pragma once

#include <allegro.h>

#include <cstddef>
#include <cstdio>

#include "level/globals.h"
#include "level/levelfile.h"

// The array and the count of section `kind`.
TItemPos *&object_array(int kind);
unsigned &object_count(int kind);
// The number of kinds of section `kind`: 13 blocks, 7 enemies, 3 items.
int section_kinds(int kind);
// The image a record of section `kind` is drawn with (a block's texture, an
// enemy's or an item's first frame); null for a record of no known kind,
// which is kept but never drawn.
BITMAP *object_image(int kind, const TItemPos &o);

// Readies a record of a known kind of section `kind` as both readers do:
// an enemy starts where it stands (StartX, StartY), walking left (xdec 1,
// xinc 0) with WalkDelay 3, alive; an item is present. A block needs nothing.
void ready_record(int kind, TItemPos &r);

// Allocates the three arrays, cleared, each with room for its count of
// records and `spare` bytes more (play: 10, the editor: 10 records);
// returns 0 when one of them cannot be had.
int allocate_sections(size_t spare);
// Reads section `kind`'s records from F into its array, in file order,
// each as it is; play's reader prints a dot for each of a known kind.
void read_section(FILE *F, int kind, LevelReader reader);
// Readies every record of a known kind of section `kind`; a record of no
// known kind is kept as it is (the editor) or becomes a zero slot (play).
void ready_section(int kind, LevelReader reader);

// Draws every record of a known kind of section `kind` into `picture` at
// its position, masked, in array order, so that later records cover
// earlier ones; a record wholly outside the picture's clipping rectangle is
// passed over.
void draw_section(BITMAP *picture, int kind);

// Creates play's level-sized picture LevelBitmap; returns 0 when it
// cannot be had. The library sizes a bitmap in an int.
int create_play_picture();
// Allocates play's collision mask, Length x Height cells and 10 spare
// ones, all free; returns 0 when it cannot be had.
int allocate_mask();
// Draws play's level picture and its collision mask from the records,
// once, so that a frame copies the picture as it is: rows 10-199 of the
// backdrop image laid across rows 0-189 of LevelBitmap, 320 columns a tile
// (colour 0 below and wherever the image does not reach), and every block
// drawn over it, masked, in array order; each cell of LevelMask is solid
// where a block's pixel that is not colour 0 lies.
void draw_play_level();

// Bytes of the collision mask of a length x height level: one bit a cell,
// eight cells to a TLevelMask.
unsigned long long mask_bytes(unsigned length, unsigned height);
// 1 when cell i of LevelMask is solid (the cell of column x, row y is
// y * Length + x).
int mask_cell(unsigned long long i);
// Marks cell i of LevelMask solid.
void set_mask_cell(unsigned long long i);
