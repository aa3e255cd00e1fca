// Starting and stopping the platform libraries in the browser: Allegro as
// on the desktop, SDL on its only display driver, the page's canvas.
#include <SDL.h>
#include <allegro.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "shell/platform.h"
#include "shell/present.h"

int start_platform(std::string &why, int video)
{
    // The browser's C library starts with a umask of 0777, which its files
    // do not obey but the game's own reckoning of a new file's mode would:
    // an ordinary desktop's mask instead.
    umask(022);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        why = allegro_error;
        return 0;
    }
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    if (SDL_InitSubSystem(video ? SDL_INIT_VIDEO : SDL_INIT_EVENTS) == 0) return 1;
    why = SDL_GetError();
    return 0;
}

// The page has no session bus to name.
void name_session_bus() {}

void stop_platform()
{
    present_close();
    SDL_Quit();
    allegro_exit();
}
