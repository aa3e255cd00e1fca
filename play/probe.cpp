// Collision-mask probes over LevelData.LevelMask.
#include "play/probe.h"

#include "level/globals.h"

// Reads one mask cell; cells outside the level are solid.
int mask_solid(long long col, long long row)
{
    if (col < 0 || row < 0 || col >= LevelData.Length || row >= LevelData.Height) return 1;
    return LevelData.LevelMask[row * LevelData.Length + col].mask != 0;
}

// Tests a horizontal run of cells.
int probe_row(long long col, long long row, unsigned width)
{
    for (unsigned i = 0; i < width; i++)
        if (mask_solid(col + i, row)) return 1;
    return 0;
}

// Tests a vertical run of cells.
int probe_column(long long col, long long row, unsigned height)
{
    for (unsigned i = 0; i < height; i++)
        if (mask_solid(col, row + i)) return 1;
    return 0;
}
