// Every frame's picture of a played run as a checksum, and the runs
// recorded with their checksums in tests/frames/: each shipped level's
// crossing and a run with keys held, played through the keyboard callback
// on the real play frame. The frame tests play them again and compare.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A key press or release, given to the keyboard callback before a frame.
struct FrameKey {
    int frame;
    int code;
};

// A run: its name, its key events in frame order, and its checksums, one
// for each frame played.
struct FrameRun {
    std::string name;
    std::vector<FrameKey> keys;
    std::vector<uint32_t> sums;
};

// What is recorded for one level: the hash of the level file's bytes it
// was recorded on, and its runs.
struct FrameRecord {
    uint64_t level_hash = 0;
    std::vector<FrameRun> runs;
};

// The checksum of Vir1's 320 x 200 pixels.
uint32_t frame_sum();
// The hash of a file's bytes (FNV-1a, 64 bits); 0 when it cannot be read.
uint64_t file_hash(const std::string &path);

// Loads the assets (no sound effects) and the level for play as the game
// does, and sets play up; release_play_world undoes it.
void load_play_world(const char *level);
void release_play_world();
// Plays `frames` frames from the state as loaded: before each, the run's
// key events of that frame through the keyboard callback; each frame
// drawn, and the health topped up after a hit so that the death sequence
// never starts. Returns each frame's checksum; every key pressed is let
// go at the end.
std::vector<uint32_t> play_run(const std::vector<FrameKey> &keys, int frames);

// The record file of a shipped level in tests/frames/.
std::string frame_record_path(const std::string &level);
// Reads a record file; false when it is missing or malformed.
bool read_frame_record(const std::string &path, FrameRecord &record);
// Writes a record file; false when it cannot be written.
bool write_frame_record(const std::string &path, const std::string &level,
                        const FrameRecord &record);
