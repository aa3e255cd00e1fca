// The goal of a level: its right end.
#pragma once

// 1 in a frame in which the player's right edge has reached the level's
// right end (Player's box and the view offset against LevelData.Length),
// else 0.
int level_complete();
