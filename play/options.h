// What whoever starts play (the program, or the editor's test-play and its
// crossing check) tells the play code about the run: play reads this
// record, never the editor's state.
#pragma once

struct PlayOptions {
    int test_play = 0;         // 1: the editor plays the level it edits
    unsigned restart_xoff = 0; // the view a restart after a death returns to:
    unsigned restart_yoff = 0; // the level's start, or the editor's view
    unsigned long fanfare = 0; // the goal's fanfare, a loaded sample (0: none)
};

// Hands play the options of the runs that follow.
void set_play_options(const PlayOptions &options);
// The options play was last handed (the defaults at the start).
const PlayOptions &play_options();
// Back to the defaults.
void reset_play_options();
