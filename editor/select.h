// The select tool and the selection: a box dragged over the view selects
// every object wholly inside it (a click without a drag, the object under
// the pointer; with Shift held, the selection grows instead), each shown
// by a dotted frame; a selected object dragged moves the whole selection
// (snapped by the grid); the selection can be copied, cut, pasted at the
// pointer and removed, each one step of the undo record.
//
// The player start is never part of a selection, nor a record of no known
// kind. An enemy's stops move with it, staying where they were relative to
// it (within the level file's 0 .. 65535). Objects moved or pasted past
// the level's right or bottom edge grow the level as Ctrl+arrow growth
// does, until the view reaches them: to the right edge of the rightmost,
// and 10 rows below the bottom edge of the lowest, within 65535 each way.
#pragma once

#include <allegro.h>

// How a selection's edit ended.
enum SelectResult {
    SelectDone,     // done, one step of the undo record
    SelectEmpty,    // nothing selected, or nothing copied, so nothing done
    SelectFull,     // a section would hold more than 65535 objects
    SelectNoMemory, // the level could not grow to hold the objects
};

// Turns the select tool on (leaving delete mode) or off; off forgets the
// selection and any drag.
void select_tool(int on);
// Step 7 of the pass with the select tool on: a left press in the view
// starts a drag (a move when it is on a selected object, else a box), and
// its release ends it. The drag follows the pointer in the passes between,
// so the view may scroll meanwhile.
void select_pass();
// Selects the objects whose boxes lie wholly inside the level rectangle
// from (x0, y0) to (x1, y1), both corners included, in place of the
// selection, or added to it (`add`).
void select_box(long x0, long y0, long x1, long y1, int add);
// Selects every object of the level.
void select_all();
// Forgets the selection, for an edit that changes the arrays' order.
void clear_selection();
// The number of objects selected.
unsigned selection_size();

// Moves the selection by (dx, dy) level pixels, as far as the level file
// allows.
SelectResult move_selection(long dx, long dy);
// Copies the selection, to be pasted later.
SelectResult copy_selection();
// Copies the selection and removes it.
SelectResult cut_selection();
// Pastes what was copied with its top left at P; the pasted objects are
// the selection then, with the select tool on.
SelectResult paste_objects();
// Removes the selection.
SelectResult delete_selection();

// Draws the selection over the view of `frame`: a dotted frame around
// each selected object in view, the objects where a move drag puts them,
// and the box of a box drag.
void draw_selection(BITMAP *frame);
// Puts the selection back to its start: nothing selected, copied or
// dragged.
void reset_select();
