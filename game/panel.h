// The panels that stand over the view when a level is complete and when
// the last level of the series is: drawn in the game's own style (the
// built-in font, the status line's colours) into the overlay picture, drawn
// once, and shown until the player goes on or quits.
#pragma once

#include <allegro.h>

#include <string>

// What the "Level complete" panel shows of a completed run.
struct TLevelResult {
    std::string Name;
    unsigned long Score, Frames, Deaths;
    unsigned Items, AllItems, Enemies, AllEnemies;
    int HasRecords;          // 0 where no records are kept (test-play)
    unsigned long BestTime;  // the records' best time and best score,
    unsigned long BestScore; // this run taken in
    int Beat;                // BeatTime and BeatScore of the records
};

// The series' totals over the levels completed since it was last begun,
// and where that was: From is empty for a series played through from its
// first level, else the name of the level chosen to begin with; Of is the
// number of levels in the series.
struct TSeriesTotals {
    unsigned Levels;
    unsigned long Score, Frames, Deaths;
    std::string From;
    unsigned Of;
};

// Draws the "Level complete" panel into `picture`, over what it holds.
void draw_level_panel(BITMAP *picture, const TLevelResult &r);
// Draws the ending panel with the series' totals into `picture`: "All
// levels complete" for a series played through, else "End of the series"
// with the levels played of all and the level they began with.
void draw_ending_panel(BITMAP *picture, const TSeriesTotals &t);
// How long a panel stands before a press goes on from it, in milliseconds
// (500): a jump pressed while reaching the goal does not sweep it away.
extern int PanelHoldMs;
// Shows `picture` until the player goes on (returns 1: a fresh press of
// Enter, e, Up or the pad's first button, made once the panel has stood
// PanelHoldMs) or quits (returns 0: Escape or
// the close button). Nothing of play moves meanwhile and no jump starts;
// keys typed before it opened, and a Pause key or start button pressed on
// it, are dropped. It sleeps until input comes and shows the picture
// again only then.
int wait_on_panel(BITMAP *picture);
