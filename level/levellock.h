// The editor's hold on a level: one editor at a time edits a level, from
// its opening to its save. The lock is a file beside the level (beside the
// link's target when the level is named through a link), "<level>.lock",
// locked with flock: the level file itself cannot carry it, since the save
// replaces it by a new file and a new level has no file yet.
#pragma once

// Takes the lock for the level `filename` for the rest of the run. Ends the
// program through equit when another editor holds it or it cannot be made.
void lock_level(const char *filename);
// Lets go of the lock and removes the lock file; also run at exit.
void unlock_level();
