// The play frame loop.
#include "level/globals.h"
#include "play/controls.h"
#include "play/pause.h"
#include "play/play.h"
#include "shell/exits.h"

void play_loop()
{
    int done = 0;
    install_pause();
    while (!done) {
        gKey = 0;
        get_input();
        if (gKey == 0x011B) done = 1;
        if (update_pause()) {
            if (!done) show_pause();
            continue;
        }
        if (gKey == 0x3062 && LevelData.yoff + 200 < LevelData.Height) LevelData.yoff++;
        update_level();
        update_items();
        update_enemies();
        update_player();
        show_frame(Vir1);
    }
    end_pause();
}
