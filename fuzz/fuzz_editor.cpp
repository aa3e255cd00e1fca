// Fuzz target: a level file's bytes through the editor's reader, then the
// editor's save and a second read of the saved file. Whatever the first
// read accepted must come back unchanged: size, counts, player start, the
// ident, every record's kind (also one of no known kind), position and
// stops, and the name up to its first zero or line feed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/open.h"
#include "editor/picture.h"
#include "fuzz_world.h"
#include "level/globals.h"
#include "level/levelfile.h"
#include "level/levelmemory.h"

// The level memory budget here: the editor clears, saves and reads back
// every level whole, so levels of gigabytes would leave a few inputs a
// second. Larger levels than this meet the game's own refusal.
static const unsigned long long EditorFuzzBudget = 64ull << 20;

// The saved part of one object record.
struct SavedRecord {
    int ident, x, y, Stop1x, Stop1y, Stop2x, Stop2y;
    bool operator==(const SavedRecord &) const = default;
};

// Everything of a level that the save writes.
struct SavedLevel {
    std::string name;
    unsigned ident, Length, Height, px, py;
    std::vector<SavedRecord> blocks, enemies, items;
    bool operator==(const SavedLevel &) const = default;
};

// The first `count` records of one of the editor's arrays.
static std::vector<SavedRecord> records(const TItemPos *pos, unsigned count)
{
    std::vector<SavedRecord> out;
    for (unsigned i = 0; i < count; i++) {
        const TItemPos &r = pos[i];
        out.push_back({r.ident, r.x, r.y, r.Stop1x, r.Stop1y, r.Stop2x, r.Stop2y});
    }
    return out;
}

// What the editor holds now, as the save will write it.
static SavedLevel saved_level()
{
    return {std::string(LevelData.Name, name_length(LevelData.Name)),
            LevelData.ident,
            LevelData.Length,
            LevelData.Height,
            Player.x,
            Player.y,
            records(LevelData.BlockPos, LevelData.BlockCount),
            records(LevelData.EnemyPos, LevelData.EnemyCount),
            records(LevelData.ItemPos, LevelData.ItemCount)};
}

// Opens the file in the editor from fresh globals; 1 when it was accepted.
static int editor_open(const char *path)
{
    fresh_globals();
    Design = 1;
    try {
        open_level(path);
    } catch (const ExitCalled &e) {
        if (e.code != 1) fuzz_fail("a bad level ended the editor with a code other than 1");
        close_left_streams();
        release_picture();
        release_level();
        return 0;
    }
    if (close_left_streams() != 0) fuzz_fail("the editor's reader left its file open");
    return 1;
}

int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz_start();
    set_level_memory_budget(EditorFuzzBudget);
    return 0;
}

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The editor saves over the file it opened.
    const char *saved = write_level_file(data, size, "opened.lev");
    if (!editor_open(saved)) return 0;
    const SavedLevel first = saved_level();
    try {
        save_level(saved);
    } catch (const ExitCalled &) {
        fuzz_fail("saving an opened level failed");
    }
    release_picture();
    release_level();
    size_t saved_size;
    read_level_file(saved, &saved_size);
    const size_t records_saved = first.blocks.size() + first.enemies.size() + first.items.size();
    if (saved_size != 41 + 13 * records_saved) fuzz_fail("the saved file has the wrong size");
    if (!editor_open(saved)) fuzz_fail("the editor rejects the file it saved");
    if (!(saved_level() == first)) fuzz_fail("the saved level reads back different");
    release_picture();
    release_level();
    return 0;
}
