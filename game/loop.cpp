// The frame loop: the input, the pause and its menu, the demo, the frame
// shown, the goal.
#include "game/loop.h"

#include "game/demo.h"
#include "game/goal.h"
#include "game/menu.h"
#include "game/pause.h"
#include "game/volume.h"
#include "level/globals.h"
#include "play/checkpoint.h"
#include "play/controls.h"
#include "play/play.h"
#include "play/stats.h"
#include "shell/exits.h"
#include "shell/keycodes.h"

int PlayEnd = EndQuit;
int ChosenLevel = 0;

// Takes this frame's input: gKey cleared, then at most one buffered key.
static void take_frame_input()
{
    gKey = 0;
    get_input();
}

void play_loop()
{
    int done = 0;
    PlayEnd = EndQuit;
    install_pause();
    while (!done) {
        take_frame_input();
        if (page_takes_keys()) {
            page_pass();
            continue;
        }
        // Escape quits from play; in the pause menu it goes back, and only
        // the close button quits from there.
        if (gKey == KeyEscape && (escape_is_close() || !key_paused())) done = 1;
        if (update_pause()) {
            if (!done) done = pause_menu();
            continue;
        }
        if (page_open()) close_page();
        update_mute();
        if (!demo_frame_input()) break;
        play_frame();
        demo_frame_end();
        draw_sound_note(Vir1);
        show_frame(Vir1);
        if (!done && level_complete() && !demo_timed()) done = complete_level();
    }
    close_page();
    end_pause();
}
