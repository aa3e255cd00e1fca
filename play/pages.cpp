// The settings pages over the paused view: which is open, its passes.
#include "play/pages.h"

#include <allegro.h>

#include "level/globals.h"
#include "play/controls_page.h"
#include "play/sound_page.h"
#include "shell/events.h"
#include "shell/exits.h"
#include "shell/input.h"
#include "shell/keycodes.h"

enum { NoPage, ControlsPage, SoundPage };

// The open page, its picture and whether that has been shown since the
// page opened.
static int Open = NoPage;
static BITMAP *PageFrame = nullptr;
static int Shown = 0;

// The wait between passes: a refresh while a pad is open (it is read, not
// heard), else a quarter of a second (SDL finds a pad plugged in only when
// asked), unless an event comes first.
static const int PadPollMs = 14;
static const int HotplugPollMs = 250;

void open_page_key()
{
    const int scan = gKey >> 8;
    if (scan != ScanF1 && scan != ScanF2) return;
    if (Open == NoPage) request_pause();
    Open = scan == ScanF1 ? ControlsPage : SoundPage;
    Shown = 0;
    if (Open == ControlsPage)
        open_controls_page();
    else
        open_sound_page();
}

int page_open()
{
    return Open != NoPage;
}

int page_takes_keys()
{
    return Open == ControlsPage && controls_page_waiting();
}

void page_pass()
{
    if (Shown) wait_for_input(pads_open() ? PadPollMs : HotplugPollMs);
    const int left = Open == ControlsPage ? controls_page_input() : sound_page_input();
    if (left) {
        close_page();
        return;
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
}

void close_page()
{
    Open = NoPage;
    Shown = 0;
    if (PageFrame) destroy_bitmap(PageFrame);
    PageFrame = nullptr;
}
