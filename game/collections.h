// The collections of levels the level choice offers: the game's series,
// "My levels" (the level files in $XDG_DATA_HOME/vkgame/levels/, all open
// to choose), and each level pack in $XDG_DATA_HOME/vkgame/packs/: a folder
// holding a series.txt and its levels, unlocked as the game's series is
// (the first open, each next one once the one before it is completed). A
// pack's series names its levels from its own folder, bare names too.
// Whichever is shown, its levels are Series, as load_series makes it.
#pragma once

#include <string>
#include <vector>

struct TCollection {
    std::string Name;   // "The game's levels", "My levels", or the pack's folder name
    std::string Folder; // "" for the game's series
    int AllOpen;        // 1: every playable level may be chosen
};

// The collections there are now: the game's series first, then My levels
// when its folder holds a level, then the packs in the order of their
// names (a pack whose series names no level is left out). `Collections` keeps them, `Playing` the
// one being played.
extern std::vector<TCollection> Collections;
extern int Playing;
// Finds the collections again (Playing set back to the game's series
// where the one played is gone).
void find_collections();
// The level files that the series.txt of a folder names, each from the
// folder (blank lines, "#" lines and a byte-order mark passed over); none
// when it has none (*found, when given, says whether it has one).
std::vector<std::string> series_file_levels(const std::string &folder, int *found = nullptr);
// The level files of a folder: those of its series.txt, else its *.lev
// files in the order of their names.
std::vector<std::string> folder_levels(const std::string &folder);
// Makes Series the levels of the folder, each read for its name and hash;
// returns their number.
int load_folder_series(const std::string &folder);
// Makes Series the levels of collection k; returns their number.
int load_collection(int k);
// The collection shown by the level choice.
extern int Shown;
// 1 when level i of Series may be chosen in the collection shown.
int collection_level_open(int i);
// The level choice shows collection k: its levels become Series, the
// series played kept aside.
void show_collection(int k);
// The level choice left without a choice: Series is the series played again.
void back_to_playing();
// A level of the collection shown was chosen: it is the one played now.
void play_shown();
// `vkgame --pack DIR`: the pack's series, the first level that can be
// played (its first when none can, whose loading says why); "" when the
// pack names no level. Play goes on through the pack's levels; its level
// choice shows the pack first.
std::string first_pack_level(const char *dir);
// My levels' folder and the packs' folder.
std::string my_levels_folder();
std::string packs_folder();
// Puts the collections back to their start: none found, the game's played.
void reset_collections();
