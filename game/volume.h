// The sound's volumes in play: the music and effects volumes of the
// settings given to the sound layer, and m, which mutes all sound and
// brings it back, with a short note in the view saying which.
#pragma once

#include <allegro.h>

// Gives the sound layer the volumes of the settings, or silence while muted.
void apply_volumes();
// Takes this frame's m (in gKey, when m is bound to no action): mutes or
// unmutes, and shows "Sound off" or "Sound on" for a second and a half.
void update_mute();
// Draws the note of the last m into the top of the view of `picture`
// while it lasts, one frame of it less each call.
void draw_sound_note(BITMAP *picture);
// 1 while m has muted the sound.
int sound_muted();
// Puts the mute back to its start: sound on, no note.
void reset_mute();
