// The autosave: while the level holds edits that no file holds, it is
// written to "<level>.autosave" beside the level (beside the file a save
// writes) 60 seconds after the first of them, and before each test-play,
// as the save writes a level: a new file beside it, synced, then renamed.
// The bytes are taken in the pass; the file is written on a thread of its
// own, so that the view goes on meanwhile. A normal save removes it (but
// an older session's autosave whose question was left unanswered).
//
// Opening a level whose autosave is newer than it (or that has no file
// yet) asks "Restore the autosave? (y/n)": y replaces the level with the
// autosave's, one step of the undo record back to the file; n puts the
// autosave aside as "<level>.autosave.old" (".old.2", ".old.3", ... when
// that name is taken). Leaving without saving removes it with the edits
// it holds, as a save does.
#pragma once

#include <string>

// Milliseconds of a steady clock; tests replace it.
extern long long (*AutosaveClock)();
// Milliseconds from the first edit that no file holds to its autosave.
const long long AutosaveDelay = 60000;

// Starts the autosave of the level whose real path (save_target of its
// name) is `target`, opened or made just now: asks whether to restore an
// autosave newer than the level.
void start_autosave(const std::string &target);
// The autosave's file.
std::string autosave_path();
// Once a pass: writes the autosave when it is due, and says so in the tool
// bar row when a write failed.
void autosave_pass();
// The milliseconds until the autosave is due, for a wait that sleeps
// until something is to be done; -1 while none is to be written.
int autosave_wait();
// Writes the autosave now if the level holds edits it does not hold yet
// (before a test-play).
void autosave_now();
// Waits until the write under way, if any, has ended.
void finish_autosave();
// Writes the autosave now if it does not hold the level as it stands, and
// waits for the write: for an end that cannot save the level. Returns 1
// when the autosave's file holds the level now.
int keep_edits_in_autosave();
// The same without a write (while test-play's level stands in place of
// the one edited): waits for the write under way and says whether the
// autosave's file holds the edited level.
int autosave_holds_level();
// After a normal save: removes the autosave, unless it is an older
// session's whose question was never answered.
void remove_autosave();
// Puts the autosave back to its start, once a write under way has ended:
// no level, nothing taken or held, no failure to tell.
void reset_autosave();
