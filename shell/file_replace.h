// Writing a whole file so that a failure leaves the old one whole: a new
// file beside it, synced, then renamed into its place. The settings, the
// records and the demos are written this way.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

// Makes the folders above `path` (up to its last slash) that are missing,
// each with mode 0700; 1 on success.
int make_parent_folders(const std::string &path);

// Writes the `size` bytes at `data` into `path` through a new file beside
// it with the given mode, synced and renamed into its place; on any failure
// the new file is removed and the old one left as it was. Returns 0, or the
// errno of what failed.
int write_file_replacing(const std::string &path, const void *data, size_t size, mode_t mode);
