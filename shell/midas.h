// The sound layer: music, effects and the frame timer, under the call names
// the game was written against, doing the work with libmikmod.
//
// The module plays on 5 voices, effects on 4 voices taken in turn. The sound
// goes out to a sound server (PulseAudio's or PipeWire's pulse server)
// through an output thread of the layer's own, or through SDL's audio
// output for every other driver; the output's thread runs libmikmod's
// mixer while something sounds and feeds silence while nothing does (the
// music held, or both volumes at 0); nothing the game's thread does waits
// for the device, which opens beside the start-up while the module and the
// effects load into the mixer. Where no sound device opens, the mixer runs
// silent and everything else works the same. The frame timer (shell/timer.h)
// calls the registered callback at 70 Hz while a frame is awaited.
#pragma once

#include <cstddef>

typedef void *MIDASmodule;
typedef unsigned long MIDASsample;
typedef unsigned long MIDASsamplePlayHandle;
typedef unsigned long MIDASmodulePlayHandle;

#define MIDAS_CHANNEL_AUTO 0xFFFF
#define MIDAS_PAN_LEFT (-64)
#define MIDAS_PAN_MIDDLE 0
#define MIDAS_PAN_RIGHT 64

// Results are 1 for success and 0 for failure, as the game tests them.
int MIDASstartup();
int MIDASdetectSoundCard();
int MIDASinit();
int MIDASopenChannels(int numChannels);
MIDASmodule MIDASloadModule(const char *fileName);
int MIDASsetTimerCallbacks(unsigned rate, int displaySync, void (*preVR)(), void (*immVR)(),
                           void (*inVR)());
int MIDASallocAutoEffectChannels(unsigned numChannels);
MIDASsample MIDASloadWaveSample(const char *fileName, int loopSample);
MIDASmodulePlayHandle MIDASplayModule(MIDASmodule module, int loopSong);
MIDASsamplePlayHandle MIDASplaySample(MIDASsample sample, unsigned channel, int priority,
                                      unsigned rate, unsigned volume, int panning);
int MIDASstopModule(MIDASmodulePlayHandle playHandle);
int MIDASfreeSample(MIDASsample sample);
int MIDASfreeModule(MIDASmodule module);
int MIDASclose();
int MIDASgetLastError();
const char *MIDASgetErrorMessage(int errorCode);

// Waits until the sound device that MIDASinit opens beside the start-up
// is open, or known not to open (its one line printed then).
void MIDASwaitForDevice();

// Test seam: choose the libmikmod driver and its parameters before
// MIDASinit: "sdlmix" (SDL's output), "nosound", or "wav" with
// "file=out.wav" (fed only by MikMod_Update); null means the sound
// server's output or SDL's, whichever the probe finds, else the silent one.
// It also forgets a sound server that an earlier session reached.
void MIDASforceDriver(const char *driverAlias, const char *params);

// Test seam: the libmikmod voice an effect's play handle plays on, -1 once a
// later effect has taken that voice.
int MIDASeffectVoice(MIDASsamplePlayHandle playHandle);

// Test seam: the stereo frames libmikmod's mixer has put into the output
// (the server's or SDL's) since the program started.
unsigned long MIDASmixedFrames();
// Test seam: the stereo frames the output has been given since the program
// started, mixed or silent, once it plays.
unsigned long MIDASfedFrames();

// Holds the module that the play handle started where it stands; nothing
// sounds while it is held, effects included. 1 on success, 0 for a wrong
// handle.
int MIDASpauseModule(MIDASmodulePlayHandle playHandle);
// Lets a held module and the effects play on from where they stood.
int MIDASresumeModule(MIDASmodulePlayHandle playHandle);

// Sets the music's and the effects' volumes, each in percent (0..100) of
// the volumes the game plays them at: at once, for the music and for the
// effects that sound. 100 for both (the start) plays as made. Returns 1.
int MIDASsetVolumes(unsigned musicPercent, unsigned effectsPercent);
