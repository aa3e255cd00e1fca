// The program's exits and the frame flag's wait.
#include "shell/exits.h"

#include <cstdio>
#include <cstdlib>

#include "shell/frame_count.h"
#include "shell/input.h"
#include "shell/midas.h"
#include "shell/platform.h"
#include "shell/present.h"
#include "shell/timer.h"

int gfxmode;
int joyen;
std::atomic<int> Refr;
void (*ExitHook)(int code) = nullptr;
int FrameWait;
int FramePresent;

void reset_exits()
{
    gfxmode = -1;
    joyen = 0;
    Refr = 0;
    FrameWait = 1;
    FramePresent = 1;
}

// The start values, given once before main runs.
[[maybe_unused]] static const int Started = (reset_exits(), 0);

// Returns to the text phase if the window is open.
static void text_screen()
{
    if (gfxmode != -1) present_close();
}

// Hands the exit to the hook if one is set; it does not come back from a throw.
static void run_hook(int code)
{
    fflush(stdout);
    if (ExitHook) ExitHook(code);
}

// Closes the pads and the platform's libraries and ends the process.
[[noreturn]] static void leave(int code)
{
    if (joyen) close_pads();
    stop_platform();
    fflush(stdout);
    exit(code);
}

void equit(const char *exitstr)
{
    text_screen();
    printf("Error!\n  - %s\nSorry abaout that...", exitstr);
    run_hook(1);
    leave(1);
}

void quit(const char *exitstr)
{
    text_screen();
    printf("%s", exitstr);
    run_hook(0);
    leave(0);
}

void MIDASerror()
{
    text_screen();
    printf("\nMIDAS error: %s\n", MIDASgetErrorMessage(MIDASgetLastError()));
    if (!MIDASclose())
        printf("\nBIG PANIC!! MIDASclose Failed: %s\nARGH!!!  I hate errors!",
               MIDASgetErrorMessage(MIDASgetLastError()));
    run_hook(1);
    leave(1);
}

void WaitRefr()
{
    Refr = 1;
    Refr.notify_all();
}

void wait_refresh()
{
    timer_wait(Refr);
}

void show_frame(BITMAP *picture)
{
    if (FrameWait) wait_refresh();
    if (FramePresent) present(picture);
    Refr = 0;
    count_frame();
}
