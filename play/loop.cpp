// The play frame and the frame loop.
#include "level/globals.h"
#include "play/controls.h"
#include "play/demo.h"
#include "play/pages.h"
#include "play/pause.h"
#include "play/play.h"
#include "play/volume.h"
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
        if (page_takes_keys()) {
            page_pass();
            continue;
        }
        if (gKey == KeyEscape) done = 1;
        open_page_key();
        if (update_pause()) {
            if (done) continue;
            if (page_open())
                page_pass();
            else
                show_pause();
            continue;
        }
        if (page_open()) close_page();
        update_mute();
        if (!demo_frame_input()) break;
        play_frame();
        demo_frame_end();
        draw_sound_note(Vir1);
        show_frame(Vir1);
    }
    close_page();
    end_pause();
}
