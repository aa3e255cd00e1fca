// Starting and stopping the platform libraries in the browser: Allegro as
// on the desktop, SDL on its only display driver, the page's canvas.
#include <SDL.h>
#include <allegro.h>

#include <cerrno>
#include <cstdlib>

#include "shell/platform.h"
#include "shell/present.h"

int start_platform(std::string &why)
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        why = allegro_error;
        return 0;
    }
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return 1;
    why = SDL_GetError();
    return 0;
}

void stop_platform()
{
    present_close();
    SDL_Quit();
    allegro_exit();
}
