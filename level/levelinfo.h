// What the game learns of a level file without building it: whether play's
// loader would take it, its name, and a hash of its bytes that tells one
// version of a level from another (an edited level hashes differently).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The largest level file that the game takes: the 41-byte header and three
// full sections of 65535 records of 13 bytes, and as much again for bytes
// after the last record, which the loader never reads.
const size_t MaxLevelBytes = 2 * (41 + 13 * 3 * 65535UL);

struct TLevelInfo {
    std::string Name; // the name field's text, up to its first zero or line feed
    uint64_t Hash;    // level_hash() of the file's bytes
};

// Reads the level file at `path` whole into *bytes, when it is a regular
// file of at most MaxLevelBytes; returns 0 with *why saying why not (the
// system's error text, or `not_regular`, "it is larger than a level can
// be" or "it cannot be read").
int read_level_bytes(const std::string &path, std::string *bytes, std::string *why,
                     const char *not_regular);
// The 64-bit FNV-1a hash of `n` bytes.
uint64_t level_hash(const unsigned char *bytes, size_t n);
// The hash as 16 lower-case hex digits.
std::string hash_text(uint64_t hash);

// Reads the level file at `path` whole and checks it as play's loader
// reads it: a regular file with the magic, a whole header, a width and a
// height, the records its counts announce, and a size that fits the
// memory a level may take. Returns 1 with `info` filled, or 0 with `why`
// saying what is wrong. Never ends the program.
int read_level_info(const std::string &path, TLevelInfo &info, std::string &why);
