// The editor's hold on a level: one editor at a time edits a level, from
// its opening to its save. Two locks, both with flock: one on a file beside
// the level (beside the link's target when the level is named through a
// link), "<level>.lock", which holds a level that has no file yet; and one
// on the level file itself where it exists, which holds the file by its
// identity, so that two names of one file (hard links) are one level.
#pragma once

#include <string>

// Takes the locks for the level whose real path (save_target of its name,
// as the editor resolved it on opening) is `target`, for the rest of the
// run. Ends the program through equit when another editor holds either, or
// the lock file cannot be made or is something other than a regular file.
void lock_level(const std::string &target);
// Lets go of the locks and removes the lock file; also run at exit.
void unlock_level();
