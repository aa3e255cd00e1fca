// Collision-mask probes shared by the player and the enemies.
//
// A cell outside the level counts as solid, so the level's edges act as
// walls, floor and ceiling; nothing outside the mask is ever read.
#pragma once

// 1 if the mask cell at level column col, row row is solid (or outside).
int mask_solid(long long col, long long row);
// 1 if any of the width cells of row row from column col on is solid.
int probe_row(long long col, long long row, unsigned width);
// 1 if any of the height cells of column col from row row down is solid.
int probe_column(long long col, long long row, unsigned height);
// The left and right probes of a width x height box at column col, row
// row: *left is 1 if a cell of column col - 1 is solid in the box's rows,
// *right if one of column col + width is; as probe_column on each, with
// one read of the mask a row.
void probe_sides(long long col, long long row, unsigned width, unsigned height, int *left,
                 int *right);
