// The sound device in the browser: SDL's Web Audio back end, opened in this
// process (no child can be started, and Web Audio cannot hang it). Web
// Audio mixes 32-bit floats at the AudioContext's own rate, and libmikmod's
// SDL driver takes what it asked for as given, so it is asked for exactly
// that.
#include <SDL.h>
#include <emscripten.h>
#include <mikmod.h>

#include "shell/sound_probe.h"

void start_sound_probe() {}

int probe_sound_device()
{
    return MikMod_DriverFromAlias("sdl");
}

void stop_sound_probe() {}

// The AudioContext's rate, 0 when the page has none. SDL's audio stays
// started, so that the context it made is the one the device opens on.
static int audio_context_rate()
{
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    return EM_ASM_INT({
        var sdl = Module['SDL2'];
        return sdl && sdl.audioContext ? sdl.audioContext.sampleRate : 0;
    });
}

int open_sound_device(int device, const char *params)
{
    md_device = device;
    if (device == MikMod_DriverFromAlias("sdl")) {
        const int rate = audio_context_rate();
        if (rate <= 0) return 0;
        md_mixfreq = rate;
        md_mode |= DMODE_FLOAT;
    }
    return MikMod_Init(params) == 0;
}
