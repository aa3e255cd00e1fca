// The level editor.
#pragma once

#include <string>

// Locks the named level against other editors, opens it (or makes an empty
// one), runs the editor until Exit or Escape, saves the level back to the
// same file (editing goes on while the save fails) and lets go of the
// lock. Returns 0.
int design_new_level(char *filename);
// The way out's end for the level whose real path is `target` (`opened`: read from its
// file, not made new): saved when it was made new or edited, its autosave
// then removed; after Ctrl+Q and y, the level's file left as it is and
// the autosave removed. Returns 1 when the editor may end. A save that
// fails keeps the old file and the edits: the tool bar row and standard
// error say why, and it returns 0 for the editing to go on (the level
// can be saved again, or left without saving). After a stop signal the
// program ends all the same, through equit, with the edits written to
// the autosave where they can be.
int leave_level(const std::string &target, int opened);
