// The pause menu: over the paused view, under "Paused", a table of entries
// with their actions (Resume, Restart level, Choose level, Controls, Sound,
// Quit), and its pages (the level choice; the settings pages of
// game/pages.h). Up and Down (the pad's d-pad or stick) move, Enter, e or
// the pad's south button choose, Backspace (the pad's east button) goes
// back a page; the pause keys and pad inputs end the pause; Escape and the
// close button quit, as in play. It is drawn only when something on it
// changes.
#pragma once

// One paused pass of the frame loop, after update_pause(): while a key
// holds the pause, takes this pass's command into the menu and shows it;
// while only the lost focus does, shows "Paused" alone (show_pause()).
// Returns 1 when the chosen entry ends the frame loop (PlayEnd says how),
// else 0.
int pause_menu();
// Puts the menu back to its start: closed, on its first page.
void reset_menu();
