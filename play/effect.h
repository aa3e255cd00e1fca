// Starting the play mode's sound effects.
#pragma once

// Plays SndSample[slot] on the next effect channel and keeps its handle;
// a failed start goes unreported.
void play_effect(int slot);
