// The play set-up that runs once before the frame loop.
#include "level/globals.h"
#include "play/checkpoint.h"
#include "play/play.h"
#include "play/stats.h"
#include "shell/exits.h"

// Makes Vir1, the 320 by 200 picture the play frames are painted into, and clears it before first
// use. It then hands over to start_play_state, which walks LevelData.EnemyPos by EnemyCount and so
// needs the level's data in place beforehand.
void play_setup()
{
    Vir1 = create_bitmap(320, 200);
    if (!Vir1) equit("Error creating bitmaps!");
    clear(Vir1);
    start_play_state();
}

void start_play_state()
{
    Player.xinc = 0;
    Player.xdec = 0;
    Player.fall = 0;
    Player.Score = 0;
    Player.Dir = 0;
    Player.Health = 3;
    Player.Blink = 0;
    Player.BlinkCount = 0;
    for (unsigned i = 0; i < LevelData.EnemyCount; i++) {
        LevelData.EnemyPos[i].Dir = 0;
        LevelData.EnemyPos[i].xdec = 1;
        LevelData.EnemyPos[i].xinc = 0;
    }
    LevelData.xoff = 0;
    LevelFrames = 0;
    LevelDeaths = 0;
    reset_checkpoints();
}
