// Translation of the library's key numbers into PC keyboard scan codes,
// the codes the game's key handling is written in.
#pragma once

// PC scan code of a library key number (0 for keys without one).
int pc_scancode(int allegro_key);
// A readkey() result with its high byte turned into the PC scan code.
int pc_keycode(int allegro_readkey);
// 1 for a press that switches fullscreen: F11, or Enter with Alt held
// (`shifts` as key_shifts has them).
int fullscreen_key(int allegro_key, int shifts);
// 1 for the Pause key, pressed or released: the X11 driver gives every
// second press of Pause as its release, so each one counts as a press.
int pause_key(int allegro_key);
