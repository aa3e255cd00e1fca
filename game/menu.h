// The pause menu: over the paused view, under "Paused", a table of entries
// with their actions (Resume, Restart level, Choose level, Controls, Sound,
// Quit), and one table of its pages: the first, the level choice, the
// question before Quit, and the settings pages "Controls" and "Sound"
// (which the title opens too). Up and Down (the pad's d-pad or stick) move, Enter, e or
// the pad's south button choose, Backspace (the pad's east button) goes
// back a page; the pause keys and pad inputs end the pause; Escape and the
// close button quit, as in play. It is drawn only when something on it
// changes.
#pragma once

// The menu's pages.
enum MenuPage { MainPage, LevelsPage, QuitPage, ControlsPage, SoundPage };

// One paused pass of the frame loop, after update_pause(): while a key
// holds the pause, takes this pass's command into the menu and shows it;
// while only the lost focus does, shows "Paused" alone (show_pause()).
// Returns 1 when the chosen entry ends the frame loop (PlayEnd says how),
// else 0.
int pause_menu();
// Puts the menu back to its start: closed, on its first page.
void reset_menu();

// Opens a settings page (ControlsPage, SoundPage: the menu's or the
// title's "Controls" or "Sound" entry) over the page under it; it is shown
// on the next page_pass(), which takes no input then.
void open_settings_page(int page);
// 1 while a settings page is open.
int page_open();
// 1 while the open page takes every key (the Controls page waiting for a
// key or a pad input to bind): the frame's Escape and pause keys are then
// its own.
int page_takes_keys();
// One paused pass with a settings page open: its input (after the first
// pass), then the page over the last play frame, shown, then a sleep until
// input comes. Returns 0 when the page was left (and is closed), else 1.
int page_pass();
// Closes the settings page.
void close_page();
