// The frame timer: one thread that, on absolute deadlines at a fixed rate,
// calls the registered refresh callbacks while frames are wanted and the
// sound layer's mixer while there is sound to mix. With neither it sleeps
// until it is told again, so a game at its prompt, paused or idle costs
// nothing here.
//
// Frames are wanted while someone blocks in timer_wait, for a few periods
// after such a wait has ended (so a game that waits every frame keeps the
// deadlines' phase), and for as long as timer_want_frames(1) holds. A frame
// tick after a sleep comes on the grid of the deadlines before it, at most
// one period after it was asked for.
#pragma once

#include <atomic>

// Starts the thread at milliHz / 1000 ticks a second with up to three
// callbacks, called in this order on each frame tick; a running timer is
// stopped first. 1 on success, 0 for a rate of 0 or when no thread could
// be started.
int timer_start(unsigned milliHz, void (*preVR)(), void (*immVR)(), void (*inVR)());
// Stops and joins the thread, if one runs; from inside a callback the
// thread is told to stop and let go, since it cannot join itself.
void timer_stop();

// Blocks until `flag` is non-zero; the timer gives frame ticks meanwhile.
void timer_wait(const std::atomic<int> &flag);
// 1: frames are wanted until 0 is set, whether or not anyone waits (for a
// loop that waits on something else, woken by the tick hook); the last
// call holds.
void timer_want_frames(int wanted);
// Registers a function called after the callbacks on every frame tick, on
// the timer's thread (for example to wake an event wait); null removes it.
void timer_set_tick_hook(void (*hook)());

// Registers the mixer: called on a tick while mixing is wanted, it feeds
// the sound device for one period and returns 1 while something still
// sounds, 0 when nothing does (then the ticks for it stop). Null removes it.
void timer_set_mixer(int (*mix)());
// Tells the timer that a sound has started: the mixer runs again from the
// next tick on.
void timer_want_mixing();

// How often the thread has woken up since the program started.
unsigned long timer_wakeups();
