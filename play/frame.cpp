// The play frame: the frame's steps in their order.
#include "level/globals.h"
#include "play/checkpoint.h"
#include "play/play.h"
#include "play/stats.h"
#include "shell/keycodes.h"

int FrameView = 1;

void play_frame()
{
    LevelFrames++;
    // b moves the view one row down; the player stays where he is in the
    // level, one row higher on the screen.
    if (gKey == KeyLowerB && LevelData.yoff + 200 < LevelData.Height && Player.y > 0) {
        LevelData.yoff++;
        Player.y--;
    }
    if (FrameView) update_level();
    if (FrameView) draw_checkpoints();
    update_items();
    update_enemies();
    update_player();
    pass_checkpoints();
}
