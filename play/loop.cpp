// The play frame and the frame loop.
#include "level/globals.h"
#include "play/controls.h"
#include "play/demo.h"
#include "play/pause.h"
#include "play/play.h"
#include "shell/exits.h"
#include "shell/keycodes.h"

int FrameView = 1;

// Takes this frame's input: gKey cleared, then at most one buffered key.
static void take_frame_input()
{
    gKey = 0;
    get_input();
}

void play_frame()
{
    if (gKey == KeyLowerB && LevelData.yoff + 200 < LevelData.Height) LevelData.yoff++;
    if (FrameView) update_level();
    update_items();
    update_enemies();
    update_player();
}

void play_loop()
{
    int done = 0;
    install_pause();
    while (!done) {
        take_frame_input();
        if (gKey == KeyEscape) done = 1;
        if (update_pause()) {
            if (!done) show_pause();
            continue;
        }
        if (!demo_frame_input()) break;
        play_frame();
        demo_frame_end();
        show_frame(Vir1);
    }
    end_pause();
}
