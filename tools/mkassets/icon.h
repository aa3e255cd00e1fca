// The program's icon, drawn from the game's own art.
#pragma once

#include "image.h"

#include <filesystem>
#include <vector>

// Writes vkgame_SIZE.png, SIZE x SIZE pixels, into out_dir for every size:
// the player standing on the grass before the backdrop's hills, from the
// sprite sheets and the backdrop description under assets.
void write_icons(const std::filesystem::path &assets, const std::filesystem::path &out_dir,
                 const std::vector<int> &sizes, const Palette &palette);
