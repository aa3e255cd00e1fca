// The sound's output to a PulseAudio server (PulseAudio itself, or
// PipeWire's pulse server): a thread of its own wakes every two buffers
// and answers the server's requests that came meanwhile with what a fill
// function mixes, one buffer at a time. libpulse is loaded when the
// output opens; where it is missing the output does not open and the
// caller takes another.
#pragma once

#include <cstdint>

// Fills `len` bytes of 16-bit stereo sound.
typedef void (*ServerFill)(void *, uint8_t *stream, int len);

// Connects to the server (PULSE_SERVER's, else the default one) with a
// stream of 16-bit stereo at `rate` and starts the output's thread held:
// it writes silence, calling no fill, until server_output_run. false when
// libpulse is missing or no server takes the stream.
bool server_output_open(int rate, ServerFill fill);
// The output's lock, which its thread holds while it calls the fill
// function. Recursive.
void server_output_lock();
void server_output_unlock();
// Lets the thread fill each buffer (true) or write silence instead
// (false). Called with the output's lock held.
void server_output_run(bool run);
// Ends the thread and closes the stream. Called without the output's lock.
void server_output_close();
// Stops the fill for good and lets the thread end, without waiting for
// it: for the program's end.
void server_output_abandon();
