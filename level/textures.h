// Loading and releasing every image, the pop-up font and the sound effects.
#pragma once

// Loads the font datafile, the block, player, enemy, item and backdrop
// images and, in play mode, the four effects. A file that cannot be loaded
// ends the program with a message that names it. Returns 0.
int load_textures();
// Releases the images and, in play mode, the effects. The font stays.
int remove_textures();
