// Test-play: the level being edited, played as it stands in the same
// window by the real play code, with its sounds and music.
#pragma once

// Plays the level until Escape (or the window's close button, which the
// editor then sees too), the pause menu's Quit, or its goal, where the
// level's panel stands until the player goes on: from the level's player
// start, or with `from_pointer` from P with the view as it is, where a
// death then restarts it; the pause menu's Restart level plays it again
// from there. The effects and the fanfare are loaded the first time.
// Changes nothing of the level and saves nothing; an effect that does not
// load or too little memory refuses it with a message in the tool bar row.
void test_play(int from_pointer);
// Frees the effects that test-play loaded and the play frame.
void release_test_play();
// 1 while test-play's level stands in place of the editor's (the level
// then is not the one edited: its edits are in the autosave).
int play_level_in_place();

// Play's level kept beside the editor's while the crossing check searches
// it a slice at a time, one slice a pass: built once from the level as it
// stands (from its player start), then traded in for a slice and out
// again, the editor's side (its picture, arrays, view, scroll keys and
// player) kept meanwhile. build_play_side returns 0, with a message in
// the tool bar row, when memory is short.
int build_play_side();
void enter_play_side();
void leave_play_side();
// Releases play's level; the editor's side stays in place.
void drop_play_side();
