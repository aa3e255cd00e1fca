// The editor loop: one pass, in order, and the keys it acts on.
#pragma once

// Acts on gKey: Escape sets done; e, d, s, f move the pointer by the
// object's size; F5 and Shift+F5 test-play (the autosave written first);
// Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo; g turns the grid on and
// off; n starts typing the name; Page Up and Page Down move the view by
// 190 rows, Home and End by 320 columns, within the level. Tab opens the
// palette, o the overview (while one is open, only its keys act); q picks
// the tool and kind under the pointer; x turns the select tool on and off;
// Ctrl+C, Ctrl+X and Ctrl+V copy, cut and paste the selection, Delete
// removes it, Ctrl+A selects everything; v shows the readout in the
// view's last row, b the play backdrop under the level; Ctrl+Q asks
// whether to leave without saving; c starts the crossing check, and c or
// Escape while it runs stops it (Escape then leaves nothing).
void command_key();
// One pass of the editor loop, paced on the frame flag; shows the frame
// (Canvas and what lies over it) at its end. While nothing would change (no
// notice, no scroll key or mouse button held, no autosave due) it first
// sleeps until an event comes, or the autosave is due.
void editor_pass();
