// The game's window icon, read from the file that the asset tool writes
// beside the other assets: every size it draws.
//
// The file is "VKICONS1", then for each size its width (= height) as a
// 16-bit big-endian number and its pixels row by row, 4 bytes each (red,
// green, blue, alpha).
#pragma once

#include <cstdint>
#include <vector>

// One size of the icon: Size x Size pixels of 0xAARRGGBB.
struct IconImage {
    int Size;
    std::vector<uint32_t> Pixels;
};
using IconSet = std::vector<IconImage>;

// Reads the icon file at `path`; the sizes read before anything wrong, none
// when it cannot be opened.
IconSet load_icons(const char *path);
