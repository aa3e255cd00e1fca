// The pause of play. p, the Pause key and the pad's start button (or the
// keys and buttons bound to the pause) toggle it; losing the window's focus pauses as well, and
// getting it back goes on unless a key paused play. While paused no play update runs, so nothing
// moves and no frame of the game passes; the music is held.
#pragma once

#include <allegro.h>

// Watches the window's focus from now on and makes the paused picture;
// once, the first time.
void install_pause();
// Takes this frame's pause keys (a key bound to the pause in gKey, p at
// first; the Pause key; the pad's pause buttons, start at first), the pad
// in use pulled out (which pauses as p does) and the focus into account,
// holding or letting go the music when the pause begins or ends. Returns 1
// while play is paused.
int update_pause();
// Shows the last play frame with "Paused" in the middle of the view, on
// the next refresh, as a play frame is shown. Once it is shown, it first
// sleeps until an event comes (a pad, if one is open, is read once a
// refresh; without one SDL looks for one plugged in four times a second),
// since nothing else can change it.
void show_pause();
// Draws "Paused" in the middle of the view of `picture`, on a black box.
void draw_paused(BITMAP *picture);
// Sleeps until an event comes, or a refresh passes while a pad is open
// (for its buttons): the wait of a picture that nothing but input changes.
void wait_while_paused();
// 1 while a key (p, Pause, the pad's start button) holds the pause.
int key_paused();
// Lets go of the keys' hold on the pause (the pause menu's Resume); the
// next update_pause() ends the pause unless the focus holds it.
void end_key_pause();
// The number of pauses begun so far, which tells one pause from the next.
unsigned pause_number();
// Ends a pause that is still on, letting the music go on.
void end_pause();
// Puts the pause back to its start: not paused, the focus not watched, the
// paused picture freed.
void reset_pause();
