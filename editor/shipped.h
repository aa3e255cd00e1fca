// The game's own levels are not the editor's to save over: a level file in
// the installed data folder, or one that the series of the program's own
// folder names (the build's game folder, a copy of it), is refused before
// anything is edited, with the copy to make named.
#pragma once

#include <string>

// The folder of the game's that holds the save target of `filename` as one
// of its own files, or "" when the file is the designer's own: its folder
// is the installed data folder, or a data folder's series.txt names it.
std::string shipped_folder(const char *filename);
// The refusal for a shipped level, naming the copy to make.
std::string shipped_message(const char *filename, const std::string &folder);
// Ends the program through equit when `filename` is a shipped level.
void refuse_shipped_level(const char *filename);
