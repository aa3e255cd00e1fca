// The settings pages over the paused view: which is open, its passes.
#include "game/pages.h"

#include <allegro.h>

#include "game/controls_page.h"
#include "game/pause.h"
#include "game/sound_page.h"
#include "level/globals.h"
#include "shell/exits.h"

// The open page (0: none), its picture and whether that has been shown
// since the page opened.
static int Open = 0;
static BITMAP *PageFrame = nullptr;
static int Shown = 0;

void open_settings_page(int page)
{
    Open = page;
    Shown = 0;
    if (Open == ControlsPage)
        open_controls_page();
    else
        open_sound_page();
}

int page_open()
{
    return Open != 0;
}

int page_takes_keys()
{
    return Open == ControlsPage && controls_page_waiting();
}

int page_pass()
{
    if (Shown) {
        const int left = Open == ControlsPage ? controls_page_input() : sound_page_input();
        if (left) {
            close_page();
            return 0;
        }
    }
    if (!PageFrame) PageFrame = create_bitmap_ex(8, 320, 200);
    if (!PageFrame) equit("Error creating bitmaps!");
    blit(Vir1, PageFrame, 0, 0, 0, 0, 320, 200);
    if (Open == ControlsPage)
        draw_controls_page(PageFrame);
    else
        draw_sound_page(PageFrame);
    show_frame(PageFrame);
    Shown = 1;
    wait_while_paused();
    return 1;
}

void close_page()
{
    Open = 0;
    Shown = 0;
    if (PageFrame) destroy_bitmap(PageFrame);
    PageFrame = nullptr;
}
