// Writing a whole file so that a failure leaves the old one whole: a new
// file beside it under a fresh name, synced, then renamed into its place.
// The levels, the settings, the records and the demos are written this
// way. Beside it: the one rule for following a file's links, a lock that
// keeps two games from writing one file at once, and the removal of the new
// files that killed writes left behind.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

// Makes the folders above `path` (up to its last slash) that are missing,
// each with mode 0700; 1 on success.
int make_parent_folders(const std::string &path);

// The file that writing to `path` writes: the name with the links of its
// last part followed (a relative link from the link's own folder, at most
// 40 of them), so that a link stays a link and its target gets the new
// bytes, also a target that does not exist yet.
std::string link_target(const std::string &path);

// Makes a new file beside `path` under a fresh name, "<path>.saving.<8
// letters>", with `make`, which must create it exclusively (so that nothing
// already there, a link above all, is opened) and return 1 when it did.
// Returns 1 with the name in *temp, or 0 with errno set.
int make_temp_beside(const std::string &path, std::string *temp,
                     const std::function<int(const std::string &)> &make);

// Removes the new files that killed writes of `path` left beside it:
// regular files of the exact name shape make_temp_beside gives. Anything
// else of a like name (a user's "<path>.saving.notes", a link, a folder)
// is let be. Only for a writer that no other can be writing `path` beside:
// the editor holding the level's lock, or a holder of lock_folder_of().
void remove_stale_temps(const std::string &path);

// Takes the lock of the folder that holds `path` (flock on the folder),
// waiting a few seconds at most for another game that holds it; returns
// its descriptor, or -1 when it could not be had (no folder, a file system
// without locks, a holder that does not let go). The settings and the
// records are read again and written under it, so that two games never
// write over each other's changes.
int lock_folder_of(const std::string &path);
// Lets go of a lock from lock_folder_of (-1: none).
void unlock_folder(int fd);

// The step of a replacement that failed.
enum ReplaceStep {
    ReplaceDone,       // the new file is in its place
    ReplaceNotMade,    // no new file could be made beside it
    ReplaceNotWritten, // filling, syncing or closing the new file failed
    ReplaceNotMoved    // the new file could not take the name
};
// The one way a file is replaced: a new file beside `path`, made by `make`
// under a fresh name (as make_temp_beside makes it), filled, synced and
// closed by `fill` (0, or the errno of what failed), then renamed into its
// place by `move`. On any failure the new file is removed and the old one
// left as it was; *error gets the errno of the failing step (0 when it
// gave none).
ReplaceStep replace_beside(const std::string &path,
                           const std::function<int(const std::string &)> &make,
                           const std::function<int()> &fill,
                           int (*move)(const char *from, const char *to), int *error);

// Writes the `size` bytes at `data` into `path` through replace_beside,
// the new file given the permission bits `mode` (-1: as the process makes
// files). Returns 0, or the errno of what failed.
int write_file_replacing(const std::string &path, const void *data, size_t size, int mode);
