// The counts of a level's run and the text of a game time.
#include "play/stats.h"

#include <cstdio>

unsigned long LevelFrames = 0;
unsigned long LevelDeaths = 0;

TGameTime game_time(unsigned long frames)
{
    const unsigned long seconds = frames / FramesPerSecond;
    const unsigned long hundredths = frames % FramesPerSecond * 100 / FramesPerSecond;
    TGameTime t;
    snprintf(t.text, sizeof t.text, "%lu:%02lu.%02lu", seconds / 60, seconds % 60, hundredths);
    return t;
}
