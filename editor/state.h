// The editor's state: current tool and kinds, delete mode, the loop's flags,
// the picture it draws and the marker bitmaps, and the pause taken inside
// the waits on the mouse.
#pragma once

#include <allegro.h>

extern int ItemType;              // tool: 0 block, 1 enemy, 2 item, 3 player start, 4 checkpoint
extern int ActiveTexture;         // selected block kind, 0..12
extern int ActiveEnemy;           // selected enemy kind, 0..6
extern int ActiveItem;            // selected item kind, 0..2
extern int Delete;                // delete mode is on
extern int DeleteType;            // array of the last highlight: 0, 1, 2, 1000 none
extern int draw;                  // pointer counts as over the level view
extern int done;                  // leave the editor loop after this pass
extern int LeaveUnsaved;          // with done: leave without saving (Ctrl+Q, y)
extern int Grid;                  // P snaps to multiples of 16
extern int Selecting;             // the select tool is on (beside the four tools)
extern int Panel;                 // the panel over the view: NoPanel, PalettePanel, OverviewPanel,
                                  // PropertiesPanel
extern int Backdrop;              // the play backdrop shown under the level in the view
extern int ReadoutRow;            // the readout shown in the view's last row too
extern BITMAP *PlayerStartBitmap; // "PS", 16 x 8
extern BITMAP *PostBitmap;        // a checkpoint's post, 8 x 32
extern BITMAP *EnemyStop1Bitmap;  // "Stop1", 40 x 8
extern BITMAP *EnemyStop2Bitmap;  // "Stop2", 40 x 8
extern BITMAP *TempBitmap;        // the level picture's copy while it grows
// The editor's 320 x 200 picture: tool bar, view, highlights and markers.
// Made with the editor screen; each pass shows it with what lies over it
// (the grid, the selection, a panel) laid on a copy.
extern BITMAP *Canvas;

// The panels that may lie over the view.
enum { NoPanel, PalettePanel, OverviewPanel, PropertiesPanel };

// Called between two tests of a wait on the mouse buttons; sleeps until
// the mouse or a key changes. Tests replace it to move a scripted mouse.
extern void (*MouseWait)();

// Puts the editor state back to its values at the editor's start.
void reset_editor_state();
// Waits while any of the given mouse buttons is down; ends at once when
// the window's close button was pressed or a stop signal came (a wait
// would only spin then), leaving the request for the editor's pass.
void wait_release(int buttons);
// What ended a wait for a press of a mouse button.
enum PressWait { Pressed, Closed, Escaped };
// Waits until any mouse button is down, the window's close button was
// pressed (or a stop signal came) or Escape was typed, and says which; the
// close comes first, also with a button held. Other keys typed meanwhile
// are dropped: the wait takes no keys.
PressWait wait_press();
