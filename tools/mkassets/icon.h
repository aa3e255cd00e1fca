// The program's icon, drawn from the game's own art.
#pragma once

#include "image.h"

#include <filesystem>
#include <vector>

// Writes vkgame_SIZE.png, SIZE x SIZE pixels, into out_dir for every size:
// the player standing on the grass before the backdrop's hills, from the
// sprite sheets and the backdrop description under assets. The same sizes
// go into `window_icons`, the file the game reads its window's icon from:
// "VKICONS1", then for each size its width as a 16-bit big-endian number
// and its RGBA pixels row by row.
void write_icons(const std::filesystem::path &assets, const std::filesystem::path &out_dir,
                 const std::vector<int> &sizes, const Palette &palette,
                 const std::filesystem::path &window_icons);
