// Keyboard and joystick input.
#pragma once

// Keyboard callback: Key is a PC scan code, bit 7 set for a release. Turns
// the movement and jump keys into the player's control fields (play) and the
// arrow keys into the view's scroll requests (editor).
void KeyRelease(int Key);
// Installs KeyRelease behind the library's low-level keyboard callback,
// translating its key numbers, and the window's close button as Escape.
void install_key_callback();
// Reads at most one buffered key into gKey and polls the joystick. A jump
// sound that failed inside the callback ends the program here. Returns 0.
int get_input();
