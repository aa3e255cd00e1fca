// The play frame: the view and status line, the items, the enemies, the
// player, and the damage and death that follow contacts.
#pragma once

// Paints the level window and the status line into Vir1.
int update_level();
// Draws the items still waiting and the rising scores of collected ones.
void update_items();
// Moves and draws every living enemy; draws the rising scores of stomped ones.
void update_enemies();
// Probes, contacts, movement, jump, scrolling, walk animation and drawing of
// the player; a fall onto the level's bottom edge (no block under him) is
// a fall out of the level and plays the death sequence.
void update_player();
// Side touches hurt the player; a landing kills the enemy and bounces.
void player_touch_enemies();
// Collects every item whose box touches the player's box edge to edge.
void player_touch_items();
// Takes one hit: hurt sound, one health less, death on the last, blinking.
void player_hurt();
// Death sequence with the music stopped, then the level restarted in place.
void player_die();
// 1 (the start value): play_frame paints the level window and the status
// line; 0 leaves update_level out, for searches and timings of the game's
// logic alone, whose outcome it does not change.
extern int FrameView;

// One play frame on the input taken at its start (gKey and the held keys):
// a lower-case b moves the view one row down (the player keeping his place
// in the level), then update_level,
// update_items, update_enemies and update_player, in that order. The frame
// is left in Vir1. It counts in the level's game time.
void play_frame();
// Play set-up before the frame loop: Vir1 created and cleared, then the
// start state.
void play_setup();
// The start state of play: the player's flags, score, health and blinking
// reset, every enemy walking left, the view at the level's left end, the
// game time and the deaths at 0.
void start_play_state();
// Lets go of the status row's picture, so the next frame paints it anew.
void reset_view();
