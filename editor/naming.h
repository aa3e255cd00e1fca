// Typing the level's name in the tool bar row.
#pragma once

// 1 while a name is being typed.
extern int Naming;

// Starts typing a new name, shown in the tool bar row.
void start_naming();
// Acts on gKey while a name is typed: a printable character is added (up to
// 19), Backspace takes the last one off, Enter makes the typed text the
// level's name (nothing typed keeps the old one), Escape keeps the old name.
void name_key();
// Stops typing and keeps the old name.
void cancel_naming();
// Shows the name typed so far in the tool bar row, with a cursor after it.
void show_entry();
