// The title screen of the series: the game's name in its own lettering over
// the backdrop, and Continue, New game, Choose level, Controls, Sound and
// Quit, by the keys and the pad as the pause menu; and the level intro card
// shown before each level of the series.
#pragma once

// How long the title stands untouched before the attract mode plays the
// shipped demos behind it, in milliseconds (20000).
extern int AttractMs;

// What the title screen ends with.
enum TitleChoice { TitleQuit, TitlePlay };

// Shows the title until a level is chosen (TitlePlay, with the level in
// SeriesLevel: Continue's first level not yet completed, New game's first,
// or the one chosen) or the player quits (Quit, Escape or the close
// button). The settings pages open over it. Left alone for AttractMs it
// plays the shipped demos (levelN.dem beside levelN.lev, when recorded on
// the level's bytes as they are) behind the game's name, one after
// another; any key or pad button returns to the title.
int title_screen();
// The series level Continue starts: the first open level not yet
// completed, or the first level when all are.
int continue_level();
// Shows the intro card of series level SeriesLevel (its number and name)
// for a second or until a key or a pad button; 0 when the player quit
// there (Escape or the close button), else 1.
int level_intro_card();
