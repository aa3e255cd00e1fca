// The settings pages of the pause menu, "Controls" and "Sound", over the
// paused view; the page's Back (or the end of the pause) closes it.
#pragma once

enum SettingsPage { ControlsPage = 1, SoundPage };

// Opens a page (the menu's "Controls" or "Sound" entry); it is shown on
// the next page_pass(), which takes no input then.
void open_settings_page(int page);
// 1 while a page is open.
int page_open();
// 1 while the open page takes every key (the Controls page waiting for a
// key or a pad input to bind): the frame's Escape and pause keys are then
// its own.
int page_takes_keys();
// One paused pass with a page open: its input (after the first pass), then
// the page over the last play frame, shown, then a sleep until input comes.
// Returns 0 when the page was left (and is closed), else 1.
int page_pass();
// Closes the page and frees its picture.
void close_page();
