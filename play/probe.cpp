// Collision-mask probes over LevelData.LevelMask, one bit a cell.
#include "play/probe.h"

#include <cstring>

#include "level/globals.h"
#include "level/levelbuild.h"

// The mask's bits as bytes: cell i is bit i % 8 of byte i / 8.
static const unsigned char *mask_bits()
{
    return reinterpret_cast<const unsigned char *>(LevelData.LevelMask);
}

// Reads one mask cell; cells outside the level are solid.
int mask_solid(long long col, long long row)
{
    if (col < 0 || row < 0 || col >= LevelData.Length || row >= LevelData.Height) return 1;
    const unsigned long long i = row * LevelData.Length + col;
    return mask_bits()[i / 8] >> (i % 8) & 1;
}

// Tests a horizontal run of cells: where it lies within the level, a byte
// of the mask at a time.
int probe_row(long long col, long long row, unsigned width)
{
    const long long length = LevelData.Length;
    if (width == 0) return 0;
    if (col < 0 || row < 0 || row >= LevelData.Height || col + width > length) {
        for (unsigned i = 0; i < width; i++)
            if (mask_solid(col + i, row)) return 1;
        return 0;
    }
    const unsigned char *bits = mask_bits();
    unsigned long long first = row * length + col, last = first + width - 1;
    const unsigned char head = 0xFF << (first % 8), tail = 0xFF >> (7 - last % 8);
    if (first / 8 == last / 8) return (bits[first / 8] & head & tail) != 0;
    if (bits[first / 8] & head || bits[last / 8] & tail) return 1;
    for (unsigned long long b = first / 8 + 1; b < last / 8; b++)
        if (bits[b]) return 1;
    return 0;
}

// Tests a vertical run of cells.
int probe_column(long long col, long long row, unsigned height)
{
    const long long length = LevelData.Length;
    if (col < 0 || col >= length || row < 0 || row + height > LevelData.Height) {
        for (unsigned i = 0; i < height; i++)
            if (mask_solid(col, row + i)) return 1;
        return 0;
    }
    const unsigned char *bits = mask_bits();
    unsigned long long i = row * length + col;
    for (unsigned r = 0; r < height; r++, i += length)
        if (bits[i / 8] >> (i % 8) & 1) return 1;
    return 0;
}

void probe_sides(long long col, long long row, unsigned width, unsigned height, int *left,
                 int *right)
{
    const long long length = LevelData.Length;
    const unsigned long long bytes = mask_bytes(LevelData.Length, LevelData.Height);
    const unsigned long long last = (row + height - 1) * length + col + width;
    // The fast way reads 8 bytes a row: the two columns must lie within 57
    // bits of each other, inside the level, and the last read within the mask.
    if (width > 55 || col < 1 || col + width >= length || row < 0 ||
        row + height > LevelData.Height || last / 8 + 8 > bytes) {
        *left = probe_column(col - 1, row, height);
        *right = probe_column(col + width, row, height);
        return;
    }
    const unsigned char *bits = mask_bits();
    unsigned long long i = row * length + col - 1;
    unsigned long long seen = 0;
    for (unsigned r = 0; r < height; r++, i += length) {
        unsigned long long word;
        std::memcpy(&word, bits + i / 8, 8);
        word >>= i % 8;
        seen |= word;
    }
    *left = seen & 1;
    *right = seen >> (width + 1) & 1;
}
