// Where the game's files are found. Each one is looked for in the current
// directory, then in the program's own directory, then in the installed data
// folder, which is found from the program's own location: a program in
// <prefix>/games reads <prefix>/share/games/vkgame, so any prefix works.
// The program's location is /proc/self/exe, or the name it was started by
// where that is not the game (started through the dynamic loader) or the
// path is too long for /proc to tell.
#pragma once

#include <string>
#include <vector>

// The folders searched after the current directory, in order: the
// program's own directory and the data folder (absolute paths).
std::vector<std::string> data_folders();
// The paths the file search looks at for `name`, in order: the bare name
// (the current directory), then the name in each of data_folders().
std::vector<std::string> search_paths(const char *name);
// Returns the bare name when the current directory holds `name`, else its
// path in the first of data_folders() that holds it, else the bare name.
std::string find_data_file(const char *name);
// The places find_data_file() looks in, for a message: "the current
// directory, DIR, DIR".
std::string search_places();
// The path of the game's file `name` in a folder of the desktop's base
// directories: $<variable>/vkgame/<name> when the variable holds an
// absolute path, else $HOME/<home_folder>/vkgame/<name>; "" when neither is
// set. E.g. ("XDG_CONFIG_HOME", ".config", "vkgame.cfg").
std::string user_file(const char *variable, const char *home_folder, const char *name);
// Test seam: take `path` as the program's own file in place of the running
// program's; null goes back to the running program's.
void set_program_path(const char *path);
