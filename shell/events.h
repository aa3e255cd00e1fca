// The event pump: SDL's events taken on the main flow, once a frame and in
// the waits, and handed to the input, the presentation and the watchers of
// the window's focus; and the waits that sleep until an event comes.
#pragma once

// Takes and handles the events that wait, up to and with the first press
// or release of a mouse button (the rest wait for the next call); never
// waits itself. Does nothing before SDL's events are started.
void pump_events();
// Sleeps until an event waits, or for at most `ms` milliseconds (-1: no
// limit); returns at once while a close request waits, or when there is no
// window to wait on. It leaves the events to pump_events().
void wait_for_event(int ms);
// The same, for the loops that read one key a pass: also returns at once
// while a key waits in the key buffer.
void wait_for_input(int ms);
// Makes a stop signal wake every wait: those on SDL's queue by an event of
// its own, the others (the prompt's) through stop_wake_fd().
void wake_on_stop_signals();
// A descriptor that becomes readable when a stop signal came; -1 before
// wake_on_stop_signals().
int stop_wake_fd();
// Called on the main flow when the window loses the keyboard's focus and
// when it gets it back.
void set_focus_callbacks(void (*lost)(), void (*gained)());
