// The level properties page over the view: the level's name, width and
// height typed in, with the memory that size takes in the editor and in
// play. Enter makes them the level's: the size in one step, larger or
// smaller, refused with the objects named when it would cut any off (or
// put the player start or a patrol stop outside), or when it does not fit
// the memory a level may take; the name and the size together one step of
// the undo record. Escape closes the page leaving the level as it was.
#pragma once

#include <allegro.h>

#include <string>

// Opens the page with the level's values (p in the editor).
void open_properties();
void close_properties();
// Acts on gKey while the page is open: Tab, Up and Down move between the
// fields; a character is typed into the field (digits only in the sizes),
// Backspace takes the last one off; Enter keeps them, Escape closes.
void properties_key();
// Draws the page over the view of `frame`.
void draw_properties(BITMAP *frame);
// Makes the level `length` x `height` with `name` as the page's Enter does;
// returns "" when it did (or nothing was to change), else why not.
std::string apply_properties(const std::string &name, unsigned long length, unsigned long height);
// The page's last message ("" for none), for the tests.
const std::string &properties_message();
