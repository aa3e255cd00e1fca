// The settings pages in play: F1 opens the Controls page and F2 the Sound
// page over the paused view; the page's Back (or the end of the pause)
// closes it.
#pragma once

// Takes this frame's F1 or F2: opens that page and pauses play, as the
// Pause key does.
void open_page_key();
// 1 while a page is open.
int page_open();
// 1 while the open page takes every key (the Controls page waiting for a
// key or a pad input to bind): the frame's Escape and pause keys are then
// its own.
int page_takes_keys();
// One paused pass with a page open: its input, then the page over the last
// play frame, shown on the refresh. After the first pass it first sleeps
// until input comes.
void page_pass();
// Closes the page and frees its picture.
void close_page();
