// Keyboard and joystick input.
#pragma once

#include <atomic>

// 1 while the editor plays the level it edits: the callback then acts as in
// play mode, and a close request stays for the editor to see afterwards.
extern std::atomic<int> TestPlay;

// Keyboard callback: Key is a PC scan code, bit 7 set for a release. Turns
// the movement and jump keys into the player's control fields (play) and the
// arrow keys into the view's scroll requests (editor).
void KeyRelease(int Key);
// Installs KeyRelease behind the library's low-level keyboard callback,
// translating its key numbers, and the window's close button as Escape.
// F11 and Alt+Enter switch fullscreen; the Pause key asks for a pause.
void install_key_callback();
// Reads at most one buffered key into gKey (Escape for a press of the
// window's close button or a stop signal) and polls the joystick. In play (and test-play)
// the pad then acts beside the keys: stick or d-pad left and right as the
// arrow keys, the first button as jump, the start button (button 7, where
// the usual Linux pads have it) as the Pause key. A jump sound that failed
// inside the callback ends the program here. Returns 0.
int get_input();
// 1 while a press of the window's close button waits to be read, or once a
// stop signal came; leaves it there.
int close_requested();
// The Shift and Ctrl flags (as key_shifts has them) held when the key of a
// gKey code was last pressed.
int pressed_shifts(int code);
// The presses of the Pause key and of the pad's start button since the
// last call.
int pause_requests();

// Set while play is paused: neither the keys nor the pad start a jump.
extern std::atomic<int> PlayPaused;
