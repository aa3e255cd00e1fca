// Starting and stopping the platform libraries.
#include "shell/platform.h"

#include <SDL.h>
#include <allegro.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "shell/display_lost.h"
#include "shell/midas.h"
#include "shell/present.h"
#include "shell/present_x11.h"

// The display named by an environment variable, or null.
static const char *named(const char *variable)
{
    const char *value = getenv(variable);
    return value && *value ? value : nullptr;
}

// Why no display opened, from the displays the environment names.
static std::string why_no_display()
{
    const char *x = named("DISPLAY"), *wayland = named("WAYLAND_DISPLAY");
    if (!x && !wayland) return "DISPLAY is not set";
    std::string why;
    if (x) why = std::string("the X display \"") + x + "\" could not be opened";
    if (x && wayland) why += ", ";
    if (wayland) why += std::string("the Wayland display \"") + wayland + "\" could not be opened";
    return why;
}

// Starts SDL's video on the given driver; 1 on success. A driver named in
// SDL_VIDEODRIVER takes its place. SDL opens the X input method as it
// starts, in the locale of the environment; in a UTF-8 locale that parses
// the locale's whole table of compose sequences, about half of SDL's start.
// The game takes only ASCII from what is typed, so SDL starts in the C
// locale, whose input method composes as much of that and starts at once.
static int start_video(const char *driver)
{
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_DEFAULT);
    const char *all = getenv("LC_ALL");
    const std::string locale = all ? all : "";
    setenv("LC_ALL", "C", 1);
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (all)
        setenv("LC_ALL", locale.c_str(), 1);
    else
        unsetenv("LC_ALL");
    return started;
}

// SDL looks for the desktop's input method and its sound servers over the
// session's D-Bus; with no bus named in the environment, libdbus would
// start one for it (a fork and exec of dbus-launch, milliseconds each).
void name_session_bus()
{
    if (named("DBUS_SESSION_BUS_ADDRESS")) return;
    const char *run = getenv("XDG_RUNTIME_DIR");
    std::string bus = run && *run ? std::string(run) + "/bus" : "";
    struct stat st;
    if (bus.empty() || stat(bus.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) bus = "/dev/null";
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + bus).c_str(), 0);
}

// What SDL is told before it starts: no signal handlers of its own (the
// game's stop signals keep their own effect), the screensaver and the
// desktop's compositing left alone, a fullscreen window kept when it
// loses the focus, the pads read only when the game reads them, and the
// window's class the game's own name.
static void set_hints()
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    setenv("SDL_VIDEO_X11_WMCLASS", "vkgame", 0);
}

int start_platform(std::string &why, int video)
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        why = allegro_error;
        return 0;
    }
    set_hints();
    if (!video) {
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) return 1;
        why = SDL_GetError();
        return 0;
    }
    // Before SDL starts: SDL's handler of X errors hands each error on to
    // the one it found, and puts that one back as it stops, before it
    // closes its displays (where errors still on the way are read).
    x11_catch_errors();
    if (start_video("x11")) {
        watch_display_connection();
        return 1;
    }
    const std::string reason = SDL_GetError();
    if (named("WAYLAND_DISPLAY") && !named("SDL_VIDEODRIVER") && start_video("wayland")) return 1;
    why = reason + " (" + why_no_display() + ")";
    return 0;
}

void stop_platform()
{
    // The window closed first, so that a stop signal's wake no longer
    // pushes into SDL's queue while SDL stops; the sound device's opening,
    // which reads SDL's settings, has ended.
    present_close();
    MIDASwaitForDevice();
    SDL_Quit();
    allegro_exit();
}
