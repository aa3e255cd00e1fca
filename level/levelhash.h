// A level file's identity: a hash of its bytes, so that a level is known by
// what it holds whatever its name or place.
#pragma once

#include <cstdint>
#include <string>

// The FNV-1a 64-bit hash of the whole file at `path` into *hash; returns 0
// (and leaves *hash alone) when it is not a regular file that can be read,
// or when it is larger than any level file (MaxLevelBytes), which is told
// from its size before a byte is read. Then `why`, when given, says which.
int hash_level_file(const char *path, uint64_t *hash, std::string *why = nullptr);
