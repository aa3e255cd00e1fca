// Keyboard, mouse and pad input from SDL's events, translated and buffered
// for the game: each key press, repeat and release to the key callback as a
// PC scan code (bit 7 set for a release); each press and repeat into the key
// buffer as scan code * 256 + character, the text of the keyboard's layout;
// the Shift, Ctrl and Alt state into key_shifts; the mouse into mouse_x,
// mouse_y (window pixels) and mouse_b; the pads through SDL's game
// controller API. Everything runs on the main flow, from the event pump.
#pragma once

#include <SDL.h>

// The key callback: a PC scan code, bit 7 set for a release.
void set_key_callback(void (*callback)(int key));
// Translates one key event: the callback, key_shifts, the key buffer.
void input_key_event(const SDL_KeyboardEvent &event);
// The text a key press typed: the character of the press just buffered.
void input_text_event(const SDL_TextInputEvent &event);

// 1 while the key buffer holds a key.
int key_waiting();
// Takes the oldest key from the buffer; 0 when it is empty.
int read_key();
// 1 when the key read last by read_key() came from the key's repeat while
// held, 0 for a press (and for a key put in by push_key).
int last_key_repeated();
// Empties the key buffer.
void clear_keys();
// Puts a key into the buffer as a press would.
void push_key(int code);
// Test seam: with hooks set, an empty buffer asks `waiting` and `read`
// instead; null for both goes back to the buffer alone.
void set_key_hooks(int (*waiting)(), int (*read)());
// The PC scan code of the latest key pressed since the last call, a
// modifier key included, repeats not counted; 0 for none. *alt (when
// given) says whether Alt was held with it.
int take_key_press(int *alt);
// The Shift and Ctrl flags (as key_shifts has them) held when the key of a
// key-buffer code was last pressed: a key read from the buffer a little
// later keeps the modifiers it was pressed with.
int pressed_shifts(int code);

// The window's close button: asks the loops to end as Escape does. Called
// on the main flow, as the events are read.
void request_close();
// 1 while a close request waits to be read, or once a stop signal came;
// leaves it there.
int close_requested();
// Takes a close request: 1 if there was one, or once a stop signal came
// (which stays).
int take_close_request();
// Counts a press of the Pause key or of a pad's start button.
void request_pause();
// The presses of the Pause key and of the pad's start button since the
// last call.
int pause_requests();

// The mouse: its place in window pixels and its buttons' state.
void input_mouse_motion(int x, int y);
void input_mouse_button(Uint8 button, int down);

// What the game reads of the pads, all of them together: whether an input
// bound to each action is held (left, right, jump and the pause, which is
// the start button at first: shell/bindings.h); whether the d-pad or the
// left stick is pushed up or down, which the menus go by; and the inputs
// held, by their places (pad_bit(PadInput)): the bound ones and those the
// menus and pages go by (the d-pad, the left stick, south and east), or
// every one.
struct PadState {
    int left;
    int right;
    int jump;
    int start;
    int up;
    int down;
    unsigned held;
};
// Starts SDL's game controllers, with SDL's own mappings and those of
// gamecontrollerdb.txt in the settings folder for the devices attached,
// and opens the pads there are; the pads then come and go by their events.
void open_pads();
// Takes a device plugged in: the file's mappings for it, then the pad
// opened when SDL now knows it as one.
void input_joystick_added(int device_index);
// Opens a pad that SDL found, or lets go of one that went away.
void input_pad_added(int device_index);
void input_pad_removed(SDL_JoystickID instance);
// Reads the state of every open pad, after SDL has read the devices (and
// found the pads plugged in since, whose events then come).
PadState read_pads();
// 1: read_pads() reads every input of the pads, for binding one; 0 (the
// start) only the bound ones and the pages'.
void read_every_pad_input(int on);
// How often, since the last call, the pad in use (the one whose input was
// read last) went away.
int pads_lost();
// 1 while a pad is open.
int pads_open();
// Closes the pads and SDL's game controllers.
void close_pads();

// Puts every piece of the input's state back to its start: no key held or
// buffered, no request, no hooks or callback, the mouse at 0, 0 with no
// button down.
void reset_input();
