// The frame the editor shows: Canvas with what lies over it laid on a
// copy, so that Canvas keeps only the tool bar, the view and its marks.
// Over the view: the player drawn at the player start (over the picture's
// "PS" marker), the crossing check's way, the grid's dotted lines every 16 level pixels and the
// object under the pointer where the grid puts it (while the grid is on),
// the selection, and an open panel (the palette or the overview); in the
// tool bar row, the picture of the kind in hand at its right end; in the
// view's last row, the readout while it is shown there.
#pragma once

#include <allegro.h>

// The frame last composed; made with the first.
extern BITMAP *Frame;

// Composes Frame from Canvas and what lies over it now.
void compose_frame();
// Composes the frame and shows it at the next display refresh.
void show_editor_frame();
// The editor's wait on the mouse buttons: keeps the shown frame and its
// pointer up to date, sleeps until the next event (or until the frame is
// due again), and takes the events.
void wait_showing_frame();
// Lets the frame go.
void release_frame();
