// The sound device in the browser: SDL's Web Audio back end, opened in this
// process (no child can be started, and Web Audio cannot hang it). Web
// Audio mixes 32-bit floats at the AudioContext's own rate, and libmikmod's
// SDL driver takes what it asked for as given, so it is asked for exactly
// that.
#include <emscripten.h>
#include <mikmod.h>

#include "shell/sound_probe.h"

void start_sound_probe() {}

std::string probe_sound_device()
{
    return "emscripten";
}

void stop_sound_probe() {}

// The AudioContext's rate, 0 when the page has none. The context is made
// here where SDL would make it, so that the device opens on this one; it
// resumes at the page's first key or click where the browser holds sound
// back until then.
static int audio_context_rate()
{
    return EM_ASM_INT({
        var sdl = Module['SDL2'] = Module['SDL2'] || {};
        if (!sdl.audioContext) {
            var Context = window['AudioContext'] || window['webkitAudioContext'];
            if (!Context) return 0;
            sdl.audioContext = new Context();
            autoResumeAudioContext(sdl.audioContext);
        }
        return sdl.audioContext.sampleRate;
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
