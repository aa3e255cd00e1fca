// Building a playable level from a level file, and releasing it.
#pragma once

// Reads the level file into LevelData and Player, draws the level picture
// into LevelBitmap (the backdrop tiled, the blocks over it), fills the
// object arrays and marks the collision mask under the blocks' pixels.
// Prints its progress; ends the program through equit on a bad file.
// Returns 0.
int load_level(const char *filename);
// Releases the level's bitmaps, arrays and mask and empties its counts.
int unload_level();
