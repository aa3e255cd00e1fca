// The level editor.
#pragma once

// Locks the named level against other editors, opens it (or makes an empty
// one), runs the editor until Exit or Escape, saves the level back to the
// same file and lets go of the lock. Returns 0.
int design_new_level(char *filename);
