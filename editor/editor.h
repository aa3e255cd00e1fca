// The level editor.
#pragma once

// Opens the named level (or makes an empty one), runs the editor until Exit
// or Escape, and saves the level back to the same file. Returns 0.
int design_new_level(char *filename);
