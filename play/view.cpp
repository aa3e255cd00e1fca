// The level window and the status line of every play frame.
#include "level/globals.h"
#include "play/play.h"

// Copies the backdrop and the blocks in view into Vir1 and writes the
// name, score and health above them.
int update_level()
{
    blit(LevelData.LevelBackgr, Vir1, LevelData.xoff, LevelData.yoff, 0, 10, 320, 190);
    masked_blit(LevelData.LevelBitmap, Vir1, LevelData.xoff, LevelData.yoff, 0, 10, 320, 190);
    hline(Vir1, 0, 9, 320, 100);
    textprintf_ex(Vir1, font, 0, 0, 100, 0, "%s  Score: %i  Health: %i", LevelData.Name,
                  static_cast<int>(Player.Score), Player.Health);
    return 0;
}
