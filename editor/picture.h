// The editor's level picture and the room it grows into: LevelBitmap is a
// window on the top-left Length x Height of a larger room, so that growing
// the level by a column or a row costs only the new pixels. The room's rows
// lie in blocks of memory of their own: more rows are added below without
// moving any, so that growing down never copies the picture. Growing right
// past two thirds of the room's width starts a wider room, into which the
// rows move a few at each change of size, so that no step copies them all.
//
// The picture is always what the records draw, as a reopened level shows
// them: blocks, then enemies, then items, each in array order, and the "PS"
// marker masked over them at the player start. A new level shows no marker
// until its picture is first rebuilt.
#pragma once

#include <allegro.h>

// The room whose top left the level picture is, a bitmap of the library's
// kind made of blocks of rows (released by release_picture alone); null
// while the picture is a bitmap of its own.
extern BITMAP *PictureStore;

// A level picture of length x height in a room half as large again (a
// screen at least) each way, so that the first growth steps need no new
// room; its pixels are not cleared. Null when no bitmap of the size can be
// had.
BITMAP *new_picture(unsigned length, unsigned height);
// Makes the level picture length x height: the pixels it shares with the
// old one stay, the new ones show what the objects overhanging the old
// edges draw there (colour 0 elsewhere), and Length and Height take the
// new size. Rows are added to the room when the new height does not fit;
// a width that neither the room nor the wider one it moves into holds
// makes a wider room at once, the picture copied into it through
// TempBitmap. Either grows by half at least (a screen at least), within
// 65535 each way and the library's int-sized bitmaps. Returns 0, changing
// nothing, when no room of the size can be had.
int resize_picture(unsigned length, unsigned height);
// Destroys the level picture and its room.
void release_picture();
// Bytes the level picture's room takes, with the room it moves into.
unsigned long long picture_bytes();

// 1 while the picture shows the player-start marker: from the opening of a
// level on, and in a new level from its first rebuild.
extern int StartShown;
// Clears the rectangle x, y, w, h of the picture (clipped to it) and draws
// into it, masked, every object that reaches into it and the marker while
// it is shown, in the picture's order.
void redraw_area(int x, int y, int w, int h);
// Draws the whole picture anew; the marker is shown from now on.
void rebuild_picture();
