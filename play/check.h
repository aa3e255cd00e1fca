// vkgame --check: the crossing check of a level file, or of every level of
// a pack (a folder with a series.txt), printed one line a level.
#pragma once

#include <string>
#include <vector>

// The level files a check of `path` looks at: the file itself, or for a
// folder the levels its series.txt names (each taken from the folder; blank
// lines, "#" lines and a byte-order mark passed over), or where it has none
// its *.lev files in the order of their names.
std::vector<std::string> check_files(const std::string &path);
// Checks each level of check_files(path) with the textures loaded (in the
// editor's way, no sounds): a line for each, and for a pack a last line
// with how many cross. Returns 0 when every level can be crossed, else 1
// (also for a file that is no level, or a folder without one).
int check_levels(const char *path);
