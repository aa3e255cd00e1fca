// The program's exits and the frame flag's wait.
#include "shell/exits.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>

#include "level/globals.h"
#include "shell/midas.h"
#include "shell/present.h"
#include "shell/timer.h"

void (*ExitHook)(int code) = nullptr;

// Returns the screen to text mode if a graphics mode is set.
static void text_screen()
{
    if (gfxmode != -1) set_gfx_mode(GFX_TEXT, 640, 480, 0, 0);
}

// Hands the exit to the hook if one is set; it does not come back from a throw.
static void run_hook(int code)
{
    fflush(stdout);
    if (ExitHook) ExitHook(code);
}

// Removes the joystick, keyboard and library and ends the process.
[[noreturn]] static void leave(int code)
{
    if (joyen) remove_joystick();
    remove_keyboard();
    allegro_exit();
    fflush(stdout);
    exit(code);
}

void equit(const char *exitstr)
{
    text_screen();
    printf("Error!\n  - %s\nSorry abaout that...", exitstr);
    run_hook(1);
    if (Design) remove_mouse();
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

void show_frame()
{
    wait_refresh();
    present(Vir1);
    Refr = 0;
}
