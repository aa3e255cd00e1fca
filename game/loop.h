// The frame loop around the play frame.
#pragma once

// How the frame loop ended: Escape, the close button or the menu's Quit;
// the level completed and its panel gone on from; the menu's Restart
// level; the menu's Choose level, with the series level in ChosenLevel.
enum PlayEnding { EndQuit, EndComplete, EndRestart, EndChoose };
extern int PlayEnd;
extern int ChosenLevel;

// Runs play frames until Escape, the level's completion, the pause menu or
// the end of a demo played back ends it (PlayEnd says how; EndQuit at a
// demo's end): the frame's input (gKey cleared, at most one buffered key
// read; a demo's in its place), then play_frame(), then the frame shown on
// the refresh, then the goal's test (none in a timed playback); while
// paused, only the paused picture with the pause menu is shown.
void play_loop();
