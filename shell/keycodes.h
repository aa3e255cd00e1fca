// Translation of the library's key numbers into PC keyboard scan codes,
// the codes the game's key handling is written in.
#pragma once

// PC scan code of a library key number (0 for keys without one).
int pc_scancode(int allegro_key);
// A readkey() result with its high byte turned into the PC scan code.
int pc_keycode(int allegro_readkey);
