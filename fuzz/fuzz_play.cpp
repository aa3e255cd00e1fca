// Fuzz target: a level file's bytes through load_level, then play frames
// (play_frame, as the frame loop runs it) on real memory bitmaps with
// the game's own images. The bytes after the level's last record, which
// the reader never looks at, choose the keys held in each stretch of frames.
#include <cstddef>
#include <cstdint>

#include "fuzz_world.h"
#include "level/globals.h"
#include "level/loadlevel.h"
#include "play/controls.h"
#include "play/play.h"

// Frames played per level: room for three hits, each followed by 200
// frames of blinking, and the death sequence after the last.
static const int PlayFrames = 480;
// Frames that one key byte is held for.
static const int FramesPerKey = 4;
// Key byte bits: left, right, jump, letters in place of arrows, b.
static const uint8_t KeyLeft = 1, KeyRight = 2, KeyJump = 4, KeyLetters = 8, KeyDown = 16;
// Keys for a level with nothing after its records: walk, jump, turn.
static const uint8_t DefaultKeys[] = {2, 2, 6, 2, 2, 2, 6, 10, 10, 14, 1, 1, 5, 9, 13, 0, 16, 2};

// The scan code of a movement key, arrow or letter.
static int key_code(uint8_t bit, int letters)
{
    if (bit == KeyLeft) return letters ? 0x1F : 0x4B;
    if (bit == KeyRight) return letters ? 0x21 : 0x4D;
    return letters ? 0x12 : 0x48;
}

// Sends KeyRelease the presses and releases between two key bytes; a held
// jump key repeats.
static void key_edges(uint8_t before, uint8_t now)
{
    for (uint8_t bit : {KeyLeft, KeyRight, KeyJump}) {
        const int was = before & bit, is = now & bit;
        const int old_code = key_code(bit, before & KeyLetters);
        const int new_code = key_code(bit, now & KeyLetters);
        if (was && (!is || old_code != new_code)) KeyRelease(old_code | 0x80);
        if (is && (!was || old_code != new_code || bit == KeyJump)) KeyRelease(new_code);
    }
}

// One play frame as the frame loop runs it, the key byte's b as the
// frame's buffered key.
static void fuzz_frame(uint8_t keys)
{
    gKey = keys & KeyDown ? 0x3062 : 0;
    play_frame();
}

// Plays PlayFrames frames with the given key bytes, taken in turn.
static void play_frames(const uint8_t *keys, size_t count)
{
    uint8_t held = 0;
    for (int f = 0; f < PlayFrames; f++) {
        const uint8_t now = keys[(f / FramesPerKey) % count];
        if (f % FramesPerKey == 0) key_edges(held, now);
        held = now;
        fuzz_frame(now);
    }
}

int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz_start();
    return 0;
}

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fresh_globals();
    const char *path = write_level_file(data, size, "play.lev");
    try {
        load_level(path);
    } catch (const ExitCalled &e) {
        if (e.code != 1) fuzz_fail("a bad level ended the program with a code other than 1");
        close_left_streams();
        release_level();
        return 0;
    }
    if (close_left_streams() != 0) fuzz_fail("load_level left its file open");
    size_t end = header_size(data, size) +
                 13 * ((size_t)LevelData.BlockCount + LevelData.EnemyCount + LevelData.ItemCount);
    play_setup();
    frame_timer_arm(1);
    try {
        if (end < size)
            play_frames(data + end, size - end);
        else
            play_frames(DefaultKeys, sizeof DefaultKeys);
    } catch (const ExitCalled &) {
        fuzz_fail("a play frame ended the program");
    }
    frame_timer_arm(0);
    release_level();
    return 0;
}
