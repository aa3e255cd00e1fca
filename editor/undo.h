// Undo and redo as a record of actions: each step holds what its action
// added to or removed from the level (records, the pixels of the picture
// it changed, the player start, the size, the name), so that undoing or
// redoing it costs what the action cost, and a save writes the bytes of
// the state reached.
//
// The picture is what the records draw, but for a new level's "PS" marker,
// which shows from the first rebuild on: a step that rebuilds keeps the
// marker's box too while it is not shown yet, and whether it was.
#pragma once

#include "level/globals.h"

// What a step did.
enum UndoAction { Placed, Deleted, MovedStart, Grown, Renamed };

// Forgets every step.
void reset_undo();
// 1 when the level differs from the one opened or created.
int level_edited();

// Placing: the rectangle the new object's image covers, before it is drawn.
void place_begin(int x, int y, int w, int h);
// After it is drawn and counted as the last record of array `kind` (0
// blocks, 1 enemies, 2 items).
void place_done(int kind);
// An enemy dropped before its stops are taken: its pixels go back.
void place_dropped();

// Deleting record `index` of array `kind`, before it is removed and the
// picture rebuilt; the deletions of one drag make one step.
void delete_begin(int kind, unsigned index);
// Moving the player start to (x, y), before the move and the rebuild.
void start_begin(unsigned x, unsigned y);
// After the rebuild that follows a deletion or a move of the player start.
void rebuild_done();

// After the level grew from old_length x old_height; the growth of one
// held Ctrl+arrow makes one step.
void grow_done(unsigned old_length, unsigned old_height);
// After the level's name changed from `old_name`.
void rename_done(const char *old_name);

// Ends the step that a drag or a held key adds to, if it is of `action`.
void end_gesture(UndoAction action);
// Undoes the last step done, or redoes the last step undone; returns 0
// when there is none. The records, picture, player start, size and name
// are then those of the state reached; the view stays within the level.
int undo_step();
int redo_step();
