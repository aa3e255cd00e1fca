// Opening a level file or making an empty level, and the editor screen's set-up.
#pragma once

// Reads the named level into LevelData, its arrays (count + 10 records each)
// and the level picture drawn from them, the player-start marker masked
// over them. A record of no known kind is kept as read, and not drawn.
void open_level(const char *filename);
// Makes an empty 320 x 200 level named "Test Level 6", ident 172, with room
// for 10 records of each kind.
void create_level();
// Makes Canvas (the first time) and clears it, puts the pointer at its top
// left, sets the palette, makes the marker bitmaps, the pointer sprite and
// the tool bar, and shows the level's top left with the patrol stops marked.
void prepare_screen();
