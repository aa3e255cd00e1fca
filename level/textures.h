// Loading and releasing every image, the pop-up font and the sound effects.
#pragma once

// Loads the font datafile, the block, player, enemy, item and backdrop
// images and, in play mode, the four effects. A file that cannot be loaded
// ends the program with a message that names it. Returns 0.
int load_textures();
// Releases the images and, in play mode, the effects. The font stays.
int remove_textures();
// Loads effect k ("Snd1.wav" for 0 ... "Snd4.wav" for 3), found by its
// name, into SndSample[k]; returns 0 when it does not load.
int load_effect(int k);
// Loads the goal's fanfare "fanfare.wav", found by its name, and gives back
// its sample, which its caller frees; 0 when it does not load.
unsigned long load_fanfare();

// 1 when `file` is a regular file that holds a 256-colour PCX image the
// game takes: manufacturer 10, run-length coded, one plane of 8 bits, at
// most 4096 x 4096 pixels, a line length that fits the width, image data
// enough for its lines and the palette at the end. load_textures checks
// every image with it before the image loader sees the file.
int pcx_file_ok(const char *file);
