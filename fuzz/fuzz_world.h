// What the fuzz targets share: Allegro without a display, the game's own
// images and font loaded once, the level memory budget the fuzzer's memory
// allows, the globals put back to a fresh start before each input, the
// input written to a scratch file, fatal exits caught as exceptions, and a
// frame timer for the frames that wait on Refr.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// libFuzzer's entry points, defined by each target.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// Thrown by the exit hook in place of ending the process.
struct ExitCalled {
    int code;
};

// The level memory budget in the fuzz targets, in place of half of the
// machine's: what keeps a run within libFuzzer's memory limit of 4 GB
// (-rss_limit_mb=4096), AddressSanitizer's shadow and the harness included.
// Every level up to it is loaded and played; a larger one meets the game's
// own refusal, as it would on a machine with twice that memory. A target
// may set a lower one after fuzz_start.
constexpr unsigned long long FuzzLevelBudget = 3ull << 30;

// Starts Allegro without a display, loads the images and font from the game
// folder ($VK_GAME_DIR, else the build's), makes a memory screen, sets the
// level memory budget, installs the throwing exit hook and sends standard
// output to /dev/null unless $VK_FUZZ_VERBOSE is set.
void fuzz_start();
// Puts every global back to its start value, keeping the loaded assets.
void fresh_globals();
// Writes the bytes to a scratch file named `name`; returns its path.
const char *write_level_file(const uint8_t *data, size_t size, const char *name);
// Reads a scratch file back whole into *size bytes at the returned buffer.
const uint8_t *read_level_file(const char *path, size_t *size);
// Bytes of the header as the readers take them: the name is read as a line
// of at most 19 bytes, so a line feed in it moves every later field.
size_t header_size(const uint8_t *data, size_t size);
// Closes the streams that a caught fatal exit left open; returns how many.
int close_left_streams();
// Releases what a loaded or half-loaded level holds, Vir1 included.
void release_level();
// Reports a broken expectation on standard error and aborts the run.
[[noreturn]] void fuzz_fail(const char *what);

// While armed, a thread sets Refr whenever the frame code has cleared it,
// so that frames shown with show_frame run at full speed.
void frame_timer_arm(int on);
