// The player's controls: the keys and the pad onto the player's movement
// and jump fields (play) and the arrow keys onto the view's scroll
// requests (editor), and the per-frame reading of the key buffer.
#pragma once

#include "shell/input.h"

// Keyboard callback: Key is a PC scan code, bit 7 set for a release. Turns
// the movement and jump keys into the player's control fields (play) and the
// arrow keys into the view's scroll requests (editor).
void KeyRelease(int Key);
// Installs KeyRelease as the callback of every key press, repeat and release.
void install_controls();
// Reads at most one buffered key into gKey (Escape for a press of the
// window's close button or a stop signal) and polls the pads. In play (and test-play)
// the pad then acts beside the keys: stick or d-pad left and right as the
// arrow keys, the first button as jump, the start button as the Pause key.
// A jump sound that failed inside the callback ends the program here.
// Returns 0.
int get_input();
// 1 when the last get_input()'s Escape came from the window's close button
// or a stop signal rather than from the key, which the menus take as Back.
int escape_is_close();
// What went down on the pads at the last get_input(): each field 1 for an
// action's inputs or a direction pressed then that were not before, and
// the inputs pressed, by their places (pad_bit(PadInput)).
PadState pad_presses();
// The inputs held at the last get_input(), by their places.
unsigned pad_held();
// 1 while play is paused (the pause, the menu, a panel, the title): no key
// or pad starts a jump.
extern int PlayPaused;
// Starts a jump if the player stands on ground and is not already jumping,
// and play is not paused: the jump sound (in play), the jump's start point,
// the jump path from its first step.
void jump_start();
// 1: the keys and the pad no longer reach the player, for a demo that plays
// back in their place; the pad's pause inputs still pause. 0 (the start
// value) gives them back.
void set_controls_locked(int locked);
// Lets go of every hold of the keys and the pad and of the lock, as at the
// start.
void reset_controls();
