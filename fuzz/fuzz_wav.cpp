// Fuzz target: a WAV file's bytes through the sound layer's loader (the
// regular-file read, SDL's WAV reader and conversion, libmikmod's loader of
// raw samples), then a sound that loads is played through libmikmod's
// software mixer for a few updates (the silent driver mixes into a buffer
// that it drops).
#include <mikmod.h>

#include <cstddef>
#include <cstdint>

#include "fuzz_world.h"
#include "shell/midas.h"

// Mixer updates a loaded sound is played for.
static const int MixUpdates = 8;

int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz_start();
    MIDASforceDriver("nosound", "");
    MIDASstartup();
    if (!MIDASinit() || !MIDASopenChannels(9) || !MIDASallocAutoEffectChannels(4))
        fuzz_fail("the sound layer does not start");
    return 0;
}

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *path = write_level_file(data, size, "sound.wav");
    MIDASsample sample = MIDASloadWaveSample(path, 0);
    if (close_left_streams() != 0) fuzz_fail("the sound loader left its file open");
    if (sample == 0) return 0;
    if (MIDASplaySample(sample, MIDAS_CHANNEL_AUTO, 0, 22050, 64, 0) == 0)
        fuzz_fail("a loaded sound does not play");
    for (int i = 0; i < MixUpdates; i++) MikMod_Update();
    if (MIDASfreeSample(sample) != 1) fuzz_fail("a loaded sound cannot be freed");
    return 0;
}
