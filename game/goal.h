// The goal of a level: its right end, and what follows when the player
// reaches it.
#pragma once

#include <cstdint>

// The hash of the level file being played, for its records; 0 where no
// records are kept.
extern uint64_t LevelHash;

// 1 in a frame in which the player's right edge has reached the level's
// right end (Player's box and the view offset against LevelData.Length),
// else 0.
int level_complete();
// The end of a completed level, after its last frame: the music stops,
// the fanfare plays, the run goes into the records (outside test-play),
// and the "Level complete" panel stands over the view until the player
// goes on (PlayEnd = EndComplete) or quits (EndQuit). Returns 1: the
// frame loop ends.
int complete_level();
