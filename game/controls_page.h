// The "Controls" page: each action (left, right, jump, pause) with its keys
// and its pad inputs, then "Reset to defaults" and "Back". Choosing an
// action's keys or pad inputs and pressing a key or a pad input binds it:
// it becomes the action's first, the one that was first its second, and
// it leaves any other action it had. Escape cancels. Escape and F11 (and
// Alt+Enter) are the game's own and Pause always pauses: they are refused,
// as is a binding that would leave the pad nothing to pause with (the
// pad's way to the menu and its Quit), with a message on the page. Every
// change is written into the settings file at once.
#pragma once

#include <allegro.h>

// Opens the page on its first row, with no message.
void open_controls_page();
// 1 while the page waits for a key or a pad input to bind: it then takes
// every key, Escape and the pause keys included.
int controls_page_waiting();
// Takes this pass's input (gKey, the key pressed, the pad's presses of
// the last get_input()) into the page. Returns 1 when the page is left
// (Back, Backspace, the pad's east button).
int controls_page_input();
// Draws the page over `picture`.
void draw_controls_page(BITMAP *picture);
// Binds a key (`pad` 0: a PC scan code) or a pad input (1: a PadInput) to
// the action, as pressing it on the page does. Returns 0 with the page's
// message set when it is refused.
int bind_input(int action, int pad, int input);
// The page's message ("" for none).
const char *controls_page_message();
