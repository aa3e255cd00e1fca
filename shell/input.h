// Keyboard and joystick input.
#pragma once

#include <atomic>

// Keyboard callback: Key is a PC scan code, bit 7 set for a release. Turns
// the movement and jump keys into the player's control fields (play) and the
// arrow keys into the view's scroll requests (editor).
void KeyRelease(int Key);
// Installs KeyRelease behind the library's low-level keyboard callback,
// translating its key numbers, and the window's close button as Escape.
// F11 and Alt+Enter switch fullscreen; the Pause key asks for a pause.
void install_key_callback();
// Reads at most one buffered key into gKey and polls the joystick. In play
// the pad then acts beside the keys: stick or d-pad left and right as the
// arrow keys, the first button as jump, the start button (button 7, where
// the usual Linux pads have it) as the Pause key. A jump sound that failed
// inside the callback ends the program here. Returns 0.
int get_input();
// The presses of the Pause key and of the pad's start button since the
// last call.
int pause_requests();

// Set while play is paused: neither the keys nor the pad start a jump.
extern std::atomic<int> PlayPaused;
