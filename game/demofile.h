// The demo file: a run's input, frame by frame, with what it was recorded
// on and checksums of the game's state along the way.
//
// All values big-endian:
//   "VKDEMO"            magic, 6 bytes
//   version             16 bits, DemoFormat
//   game version        8-bit length, then its text ("1.1.0")
//   level               8-bit length (1 or more), then the level's file name
//   level hash          64 bits, hash_level_file() of the level's bytes
//   frames              32 bits
//   input               32-bit length, then the runs
//   checksums           32 bits each: of the state at the start, after
//                       frames 70, 140, ... and after the last frame
//                       (frames / 70 + 2 of them; a last frame that is a
//                       70th, or none, has two, which agree)
//   file checksum       32 bits, CRC-32 of every byte before it
// A run is a stretch of frames that hold the same input: one byte (bit 0
// left held, 1 right held, 2 facing left, 3 a jump key in the first frame,
// 4 a buffered key in the first frame, 5 to 7 zero), the buffered key
// (16 bits, not 0) when bit 4 is set, then the run's frames (1 or more) in
// 7-bit groups, low group first, bit 7 set on every group but the last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The format version this game writes and plays.
const int DemoFormat = 1;
// A checksum of the game's state every so many frames.
const int DemoCheckEvery = 70;
// The checksums a demo of so many frames holds: the start's, one every
// DemoCheckEvery frames, the end's.
inline size_t demo_checksum_count(uint32_t frames)
{
    return frames / DemoCheckEvery + 2;
}

// Frames that hold the same input, as the play frame takes it at its start:
// the player's left and right flags and facing in every frame of the run,
// a jump key and the buffered key in its first frame only.
struct DemoRun {
    uint8_t left;    // Player.xdec
    uint8_t right;   // Player.xinc
    uint8_t dir;     // Player.Dir
    uint8_t jump;    // a jump key pressed for the first frame
    uint16_t key;    // the first frame's gKey, 0 for none
    uint32_t frames; // 1 or more
};

// A recorded run.
struct Demo {
    std::string game_version;
    std::string level; // the level's file name as given (or the default's bare name)
    uint64_t level_hash = 0;
    uint32_t frames = 0; // the sum of the runs' frames
    std::vector<DemoRun> runs;
    std::vector<uint32_t> checksums; // demo_checksum_count(frames) of them
};

// Appends one frame's input (a run of one frame) to the demo: into its last
// run when the frame has no jump or key and holds what that run holds.
void add_demo_frame(Demo &demo, const DemoRun &frame);

// The CRC-32 (polynomial 0xEDB88320) of `size` bytes.
uint32_t crc32_of(const uint8_t *bytes, size_t size);

// The demo's file bytes.
std::vector<uint8_t> encode_demo(const Demo &demo);
// Reads a demo from a file's bytes; `name` is the file's name for the
// messages. Returns "" when the bytes are a demo of this format, else why
// not ("The demo x.dem is damaged!").
std::string decode_demo(const std::vector<uint8_t> &bytes, const char *name, Demo &demo);

// Reads the demo file at `path`; a file that cannot be read or is no demo
// of this format ends the program through equit with the reason.
Demo read_demo_file(const char *path);
// Why a recording may not be written into `path`, or "" when it may: where
// nothing is yet, over an empty file or over a demo (a file that begins
// with the demo magic), links followed. Refused: a folder, anything that is
// not a regular file (a FIFO, a device), a link to nothing, the level file
// `level_file` itself (by any name), a file without the magic (a level
// whose demo name was forgotten), one that cannot be read to tell, and a
// read-only one (also for root, when no write bit is set).
std::string demo_target_trouble(const char *path, const char *level_file);
// Where a recording into `path` is written: the file a link there leads
// to, so that the link stays; else `path` itself.
std::string demo_write_target(const char *path);
// Writes the demo to `path` through a new file beside it that then takes
// its name, so that a failed write leaves what was there; a failure ends
// the program through equit, saying why.
void write_demo_file(const char *path, const Demo &demo);
