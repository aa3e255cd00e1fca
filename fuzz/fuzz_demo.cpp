// Fuzz target: a demo file's bytes through the demo reader, then, when it
// takes them, played back on the shipped first level through the demo's
// playback and the play frame. A refusal names the file and says why; a
// demo it takes comes back the same through its own bytes; its playback
// either plays to its end or to the frame that completes the level, or
// stops at a checksum that differs, with the fatal exit of code 1 that
// names the frame. The bytes are read twice: as
// they are, and with their last four made the file's right checksum, so
// that what lies behind that checksum is fuzzed too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_world.h"
#include "game/demo.h"
#include "game/demofile.h"
#include "game/goal.h"
#include "level/globals.h"
#include "level/loadlevel.h"
#include "play/play.h"
#include "shell/exits.h"

#ifndef VK_GAME_DIR
#define VK_GAME_DIR "build/game"
#endif

// Frames played at most from one demo: a shipped crossing is some 2,400.
static const uint32_t MostFrames = 3000;

// The reader's reasons for a file named "fuzz.dem".
static bool known_refusal(const std::string &why)
{
    for (const char *start :
         {"The demo fuzz.dem ends too early!", "The demo fuzz.dem is damaged!",
          "The file fuzz.dem is not a demo!", "The demo fuzz.dem is of format version "})
        if (why.rfind(start, 0) == 0) return true;
    return false;
}

// 1 when two demos hold the same runs, checksums and header.
static bool same_demo(const Demo &a, const Demo &b)
{
    if (a.game_version != b.game_version || a.level != b.level || a.level_hash != b.level_hash ||
        a.frames != b.frames || a.checksums != b.checksums || a.runs.size() != b.runs.size())
        return false;
    for (size_t i = 0; i < a.runs.size(); i++) {
        const DemoRun &x = a.runs[i], &y = b.runs[i];
        if (x.left != y.left || x.right != y.right || x.dir != y.dir || x.jump != y.jump ||
            x.key != y.key || x.frames != y.frames)
            return false;
    }
    return true;
}

int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz_start();
    FrameWait = 0;
    FramePresent = 0;
    return 0;
}

// Reads the bytes as a demo and plays what the reader takes.
static void read_and_play(const std::vector<uint8_t> &bytes)
{
    Demo demo;
    const std::string why = decode_demo(bytes, "fuzz.dem", demo);
    if (!why.empty()) {
        if (!known_refusal(why)) fuzz_fail("a demo was refused without a known reason");
        return;
    }
    Demo again;
    if (!decode_demo(encode_demo(demo), "fuzz.dem", again).empty() || !same_demo(demo, again))
        fuzz_fail("a demo did not come back the same through its own bytes");
    fresh_globals();
    const char *dir = getenv("VK_GAME_DIR");
    const std::string level = std::string(dir ? dir : VK_GAME_DIR) + "/level1.lev";
    try {
        load_level(level.c_str());
    } catch (const ExitCalled &) {
        fuzz_fail("the shipped level did not load");
    }
    play_setup();
    try {
        // A start state other than the demo's is refused at once, as frame 0.
        play_demo(demo);
        int completed = 0;
        for (uint32_t f = 0; f < MostFrames && demo_frame_input(); f++) {
            if (completed)
                fuzz_fail("a playback played on past the frame that completed the level");
            play_frame();
            demo_frame_end();
            completed = level_complete();
        }
        stop_demo();
    } catch (const ExitCalled &e) {
        if (e.code != 1) fuzz_fail("a playback ended the program with a code other than 1");
    }
    reset_demo();
    FrameWait = 0;
    FramePresent = 0;
    release_level();
}

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    read_and_play(bytes);
    if (size < 4) return 0;
    const uint32_t crc = crc32_of(data, size - 4);
    for (int k = 0; k < 4; k++) bytes[size - 4 + k] = static_cast<uint8_t>(crc >> (24 - 8 * k));
    if (!std::equal(bytes.begin(), bytes.end(), data)) read_and_play(bytes);
    return 0;
}
