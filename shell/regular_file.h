// Opening a file for reading only when it is a regular file, so that a
// FIFO, a device or a directory given as a level or an asset never blocks
// the program or reaches a reader.
#pragma once

#include <cstdio>

// Opens `path` (links followed) for reading in binary mode when it names a
// regular file; returns null for anything else, without blocking.
FILE *open_regular_file(const char *path);
