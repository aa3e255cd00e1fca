// Sound effects of play: stomp, touch and item, hurt.
#include "play/effect.h"

#include "level/globals.h"
#include "shell/midas.h"

// Starts the effect in the given slot at full rate, centred, volume SfxVol.
void play_effect(int slot)
{
    SndSample[slot].Handle = MIDASplaySample(SndSample[slot].Sample, MIDAS_CHANNEL_AUTO, 0, 22050,
                                             SfxVol, MIDAS_PAN_MIDDLE);
}
