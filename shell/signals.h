// The stop signals: SIGINT (Ctrl+C), SIGTERM (kill), SIGHUP (a closed
// terminal, a logout) and SIGQUIT (Ctrl+\) end the game the way the
// window's close button does, so that the editor saves its level and lets
// go of its lock first. They are
// blocked in every thread and taken by one thread of their own, which waits
// in sigwait, notes the signal and calls the stop hook; the loops read
// stop_signal() beside the close button. SIGXFSZ is ignored, so that a write
// past the file-size limit fails with EFBIG and the save reports it.
#pragma once

// Blocks the stop signals in this thread, and so in every thread started
// from it later, ignores SIGXFSZ and starts the thread that takes them.
// Called first in main, before any library starts a thread. A hang-up that
// was ignored when the program started (nohup) stays ignored.
void catch_stop_signals();
// Sets the stop signals that are caught back to their default action: a
// library's start may have put handlers of its own there. They stay blocked
// and are still taken by the signal thread.
void reclaim_stop_signals();
// The first stop signal taken, 0 while none came.
int stop_signal();
// Sets the function that the signal thread calls, on that thread, with each
// stop signal it takes (null for none): the window layer wakes its wait.
void set_stop_hook(void (*hook)(int sig));
// Flushes standard output and ends the process by the stop signal taken,
// as that signal would have ended it, so that whoever started the game sees
// which signal stopped it (a shell shows 128 + its number).
[[noreturn]] void end_by_stop_signal();
