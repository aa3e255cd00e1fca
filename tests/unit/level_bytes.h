// The logic tests' writer of level files: the format's bytes made apart
// from the game's own writer, so that the readers are tested on files
// that the game did not make, and whatever a test needs (another name or
// ident, kinds out of range) can be written.
#pragma once

#include <string>
#include <vector>

// One record as the file holds it.
struct FileRec {
    int kind, x, y, s1x, s1y, s2x, s2y;
};

// The bytes of a level file: the header with the given values, name and
// ident, then the block, enemy and item records. Every value is written
// as its low 16 bits, high byte first.
std::vector<unsigned char> level_bytes(unsigned w, unsigned h, unsigned px, unsigned py,
                                       const std::vector<FileRec> &blocks,
                                       const std::vector<FileRec> &enemies = {},
                                       const std::vector<FileRec> &items = {},
                                       const std::string &name = "Test Level 6", int ident = 172);
// Writes the bytes to a new file in /tmp whose name holds `tag`, the
// process and a count; returns its path, for the caller to remove.
std::string write_scratch(const std::vector<unsigned char> &bytes, const std::string &tag);
// The bytes of a file.
std::vector<unsigned char> read_bytes(const std::string &path);
