// What a run of the current level counts: its game time and its deaths.
// Game time is play frames, 70 to the second: the frames of the death
// sequence count, paused frames and frames on a panel or a menu do not.
#pragma once

// Play frames since the level started, the death sequence's included.
extern unsigned long LevelFrames;
// Deaths since the level started.
extern unsigned long LevelDeaths;

// Play frames in a second of game time.
const unsigned long FramesPerSecond = 70;

// The text of a game time, held in place so that making it allocates nothing.
struct TGameTime {
    char text[32];
};
// A game time in frames as "m:ss.hh" (minutes, seconds, hundredths,
// rounded down).
TGameTime game_time(unsigned long frames);
