// The frame timer: deadlines at a fixed rate on one grid from its start,
// and the registered refresh callbacks, called on the thread that waits
// for a frame once each deadline has come. It has no thread of its own:
// the waiter sleeps to the next deadline, an absolute one so the rate does
// not drift, and wakes once a frame. A game at its prompt, paused or idle
// waits for no frame, so the timer costs it nothing.
//
// A wait that comes after its deadline (a frame that took long) gets its
// tick at once and the next deadline stays on the grid; one that comes
// more than a few periods late (after a rest) waits for the next point of
// the grid, at most one period.
#pragma once

#include <atomic>

// Starts the timer at milliHz / 1000 ticks a second with up to three
// callbacks, called in this order on each tick; a running timer is
// stopped first. 1 on success, 0 for a rate of 0.
int timer_start(unsigned milliHz, void (*preVR)(), void (*immVR)(), void (*inVR)());
// Stops the timer; safe from inside a callback.
void timer_stop();

// Blocks until `flag` is non-zero, running the callbacks on each deadline
// meanwhile (they set it). With no timer running it waits for another
// thread to set the flag and notify it.
void timer_wait(const std::atomic<int> &flag);

// How often a wait has woken from its sleep to a deadline since the
// program started.
unsigned long timer_wakeups();
