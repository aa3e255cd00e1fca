// The editor loop: one pass, in order, and the keys it acts on.
#pragma once

// Acts on gKey: Escape sets done; e, d, s, f move the pointer by the
// object's size; F5 and Shift+F5 test-play; Ctrl+Z undoes, Ctrl+Y and
// Ctrl+Shift+Z redo; g turns the grid on and off; n starts typing the
// name; Page Up and Page Down move the view by 190 rows, Home and End by
// 320 columns, within the level.
void command_key();
// One pass of the editor loop, paced on the frame flag; shows Canvas at its
// end. While nothing would change (no notice, no scroll key or mouse
// button held) it first sleeps until an event comes.
void editor_pass();
