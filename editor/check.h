// The crossing check in the editor: c searches the level as it stands for
// a way from its player start to its right end, a slice of the search in
// each pass so that the editor goes on answering; c again or Escape
// cancels it, and so does an edit. The way found is drawn as dots over the
// view, and then its keys are replayed a few frames off, as --check does,
// for the share that still cross; or the furthest place reached is marked.
// The tool bar row says which.
#pragma once

// Starts a check, or cancels the one running.
void toggle_crossing_check();
void cancel_crossing_check();
// 1 while a check runs.
int crossing_check_running();
// A pass's slice of the running check (a few milliseconds of it).
void crossing_check_pass();
// Puts the check back to its start: none running, nothing shown.
void reset_crossing_check();
// The search in a pass: steps of CheckStepStates states (16) while
// CheckSliceMs milliseconds (8) have not passed, one step at least. Tests
// set 0 and 1 for one state a pass.
extern int CheckSliceMs;
extern int CheckStepStates;
