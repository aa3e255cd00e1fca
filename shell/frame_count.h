// The count of frames shown, for whoever watches the game from outside:
// where the environment's VKGAME_FRAMES names a file, the count is kept in
// its first eight bytes (an unsigned 64-bit number in the machine's byte
// order) through a shared mapping, so counting costs a frame no call to the
// system. The end-to-end tests read it to watch "nothing moves for N
// frames" rather than for a time.
#pragma once

// Counts one frame shown; the first call opens the file if one is named.
void count_frame();
