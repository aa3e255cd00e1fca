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

#include <vector>

#include "editor/records.h"
#include "level/checkpoints.h"
#include "level/globals.h"

// What a step did. Painting places many blocks as one Placed step; Moved,
// Pasted and Removed change many objects of a selection at once, Replaced
// the whole level (the autosave's restore).
enum UndoAction { Placed, Deleted, MovedStart, Grown, Renamed, Moved, Pasted, Removed, Replaced };

// The whole of a level as the file holds it, and whether the picture
// shows the player-start marker.
struct TLevelState {
    unsigned Length = 0, Height = 0;
    char Name[20] = {};
    unsigned char ident = 0;
    unsigned StartX = 0, StartY = 0;
    int shown = 0;
    std::vector<TItemPos> records[3];
    std::vector<TCheckpoint> checkpoints;
};

// Forgets every step.
void reset_undo();
// 1 when the level differs from the one opened or created.
int level_edited();
// A count that moves on with every change of the level: each step done,
// added to, undone or redone.
unsigned long level_changes();

// Placing: the rectangle the new object's image covers, before it is drawn.
void place_begin(int x, int y, int w, int h);
// After it is drawn and counted as the last record of array `kind` (0
// blocks, 1 enemies, 2 items).
void place_done(int kind);
// The same for each further block of a painting drag, after the first:
// added to the step of the first.
void place_joined(int kind);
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
// After the properties page made the level's size and name those of now,
// from old_length x old_height and `old_name`: one step.
void properties_done(unsigned old_length, unsigned old_height, const char *old_name);

// A step of many objects at once (Moved, Pasted or Removed), begun before
// any record changes and after any growth it makes, with the level's size
// before that growth. Each record is told as it changes: a record added
// (at its place), a record changed (before and after) or a record removed
// (at its place before the step, each kind in array order). Done with the
// rectangles of the picture the step changed, which it repaints from the
// records; undoing and redoing it repaint them again.
void bulk_begin(UndoAction action, unsigned old_length, unsigned old_height);
void bulk_record(int kind, unsigned index, const TItemPos &record, const TItemPos &after);
void bulk_done(const std::vector<TRect> &changed);

// The level as it stands.
TLevelState level_state();
// Makes the level's records, size, name, ident, start and marker those of
// the state; the picture is left as it is.
void put_level_state(const TLevelState &state);
// After the level's records, size, name, ident and start were replaced
// with those of another file, `before` being the level as it was: the
// picture is drawn anew, the marker shown, as one step. Returns 0, with
// the level put back to `before`, when no picture of the new size can be had.
int replace_done(const TLevelState &before);

// Ends the step that a drag or a held key adds to, if it is of `action`.
void end_gesture(UndoAction action);
// Undoes the last step done, or redoes the last step undone; returns 0
// when there is none. The records, picture, player start, size and name
// are then those of the state reached; the view stays within the level.
int undo_step();
int redo_step();
