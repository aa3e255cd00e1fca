// The level editor.
#pragma once

// Locks the named level against other editors, opens it (or makes an empty
// one), runs the editor until Exit or Escape, saves the level back to the
// same file and lets go of the lock. Returns 0.
int design_new_level(char *filename);
// The way out's end for the level `filename` (`opened`: read from its
// file, not made new): saved when it was made new or edited, its autosave
// then removed; after Ctrl+Q and y, the level's file left as it is and
// the autosave removed.
void leave_level(const char *filename, int opened);
