// The goal of a level: the player's right edge at the level's right end.
#include "play/goal.h"

#include "level/globals.h"

// The player's right edge in level columns against the level's width; the
// collision box is Bitmap1's, as in every probe of the player.
int level_complete()
{
    const unsigned long right =
        static_cast<unsigned long>(Player.x) + LevelData.xoff + Player.Bitmap1->w;
    return right >= LevelData.Length;
}
