// What the benchmarks share: the library on memory bitmaps alone, the game's
// assets, a clock and a median.
#pragma once

#include <vector>

// Starts the library without a display, for 8-bit memory bitmaps loaded
// without colour conversion; 0 when it cannot start.
int start_memory_library();
// Loads the images and the font (editor mode: no sound effects, whose
// handles then stay 0), as the game folder holds them.
void load_bench_assets();
// Releases what load_bench_assets loaded.
void release_bench_assets();
// Loads a level for play with its progress lines sent away.
void quiet_load(const char *file);
// A monotonic clock in microseconds.
double now_us();
// The median of some measurements.
double median(std::vector<double> v);
