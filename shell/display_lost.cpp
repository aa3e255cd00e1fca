// The X connection's end, caught by Xlib's handler of a fatal I/O error.
#include "shell/display_lost.h"

#include <X11/Xlib.h>

#include <atomic>

static std::atomic<void (*)()> LostHook{nullptr};
// Xlib's handler before this one's: it says the connection broke and ends
// the program.
static XIOErrorHandler Previous = nullptr;

// Runs the hook once (a second broken call while it runs finds it taken),
// then hands on to the handler that was there.
static int connection_broken(Display *display)
{
    static std::atomic<int> once{0};
    if (!once.exchange(1))
        if (void (*hook)() = LostHook.exchange(nullptr)) hook();
    return Previous ? Previous(display) : 0;
}

void set_display_lost_hook(void (*hook)())
{
    LostHook = hook;
}

void watch_display_connection()
{
    static bool watching = false;
    if (watching) return;
    watching = true;
    Previous = XSetIOErrorHandler(connection_broken);
}
