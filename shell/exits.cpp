// The program's exits and the frame flag's wait.
#include "shell/exits.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "level/globals.h"
#include "shell/input.h"
#include "shell/midas.h"
#include "shell/platform.h"
#include "shell/present.h"

void (*ExitHook)(int code) = nullptr;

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

// The frame code sleeping on Refr: the kernel's futex on the flag's own
// word, without the spinning of a library wait before it sleeps, and a
// count of sleepers so that a tick nobody waits for makes no call.
static_assert(sizeof(std::atomic<int>) == sizeof(int));
static std::atomic<int> RefreshWaiters{0};

// The flag's word, as the futex calls take it.
static int *refresh_word()
{
    return reinterpret_cast<int *>(&Refr);
}

void WaitRefr()
{
    Refr = 1;
    if (RefreshWaiters.load())
        syscall(SYS_futex, refresh_word(), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

void wait_refresh()
{
    if (Refr.load() != 0) return;
    RefreshWaiters++;
    while (Refr.load() == 0)
        syscall(SYS_futex, refresh_word(), FUTEX_WAIT_PRIVATE, 0, nullptr, nullptr, 0);
    RefreshWaiters--;
}

void show_frame(BITMAP *picture)
{
    wait_refresh();
    present(picture);
    Refr = 0;
}
