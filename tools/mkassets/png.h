// PNG files, written through libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes an 8-bit RGBA PNG; rgba holds width x height pixels of 4 bytes, row
// by row.
void write_png(const std::string &path, int width, int height, const std::vector<uint8_t> &rgba);
