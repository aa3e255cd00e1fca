// vkgame --check: the crossing check of a level file, or of every level of
// a pack (a folder with a series.txt), printed one line a level.
#pragma once

#include <string>
#include <vector>

// The level files a check of `path` looks at: the file itself (a bare name
// that is no file here found by the file search, as play finds it), or for a
// folder its folder_levels(): a pack's levels, or its *.lev files.
std::vector<std::string> check_files(const std::string &path);
// Checks each level of check_files(path) with the textures loaded (in the
// editor's way, no sounds): a line for each, and for a pack a last line
// with how many cross. Returns 0 when every level can be crossed, else 1
// (also for a file that is no level, or a folder without one).
int check_levels(const char *path);
