// The level save failing at each of its file calls in turn: the new file's
// open, every seek and write, the flush, the sync, the close and the rename.
// After every failure the save ends through equit with its message, the old
// level file is byte for byte what it was (or, for a new level, there is no
// file), and no temporary file is left beside it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exit_catcher.h"
#include "level/globals.h"
#include "level/levelfile.h"
#include "resets.h"
#include "save_scratch.h"

namespace {

namespace fs = std::filesystem;

// The names of the save's calls so far, and the one (counted from 1) that
// fails; 0: none fails.
std::vector<std::string> Calls;
size_t FailAt = 0;

// Counts one call of the save and says whether it is to fail.
bool call_fails(const char *name)
{
    Calls.push_back(name);
    return Calls.size() == FailAt;
}

// The save's calls, each failing as a full or broken disk would when its
// turn comes; a failing close still closes, as the C library's does.
const TSaveCalls Failing = {
    [](const char *path, const char *mode) -> FILE * {
        if (!call_fails("fopen")) return fopen(path, mode);
        errno = EACCES;
        return nullptr;
    },
    [](FILE *F, long offset, int whence) {
        if (!call_fails("fseek")) return fseek(F, offset, whence);
        errno = EIO;
        return -1;
    },
    [](const char *s, FILE *F) {
        if (!call_fails("fputs")) return fputs(s, F);
        errno = ENOSPC;
        return EOF;
    },
    [](const void *p, size_t size, size_t n, FILE *F) -> size_t {
        if (!call_fails("fwrite")) return fwrite(p, size, n, F);
        errno = ENOSPC;
        return 0;
    },
    [](int c, FILE *F) {
        if (!call_fails("fputc")) return fputc(c, F);
        errno = ENOSPC;
        return EOF;
    },
    [](FILE *F) {
        if (!call_fails("fflush")) return fflush(F);
        errno = ENOSPC;
        return EOF;
    },
    [](int fd) {
        if (!call_fails("fsync")) return fsync(fd);
        errno = EIO;
        return -1;
    },
    [](FILE *F) {
        bool fails = call_fails("fclose");
        int r = fclose(F);
        if (!fails) return r;
        errno = EIO;
        return EOF;
    },
    [](const char *from, const char *to) {
        if (!call_fails("rename")) return rename(from, to);
        errno = EIO;
        return -1;
    },
};

std::vector<char> file_bytes(const fs::path &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(f), {});
}

void put_bytes(const fs::path &path, const std::vector<char> &bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());
}

// The message part of a failed save's output at a call of `name`.
std::string reason(const std::string &name, bool old_file)
{
    if (name == "fopen") return "the new file cannot be created!";
    if (name == "rename")
        return old_file ? "the new file cannot replace the old one!"
                        : "the new file cannot take the level's name!";
    return "writing the new file failed!";
}

class SaveFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_all();
        dir = fs::temp_directory_path() / ("vk_save_faults_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        saved = SaveCalls;
        SaveCalls = Failing;
        Calls.clear();
        FailAt = 0;
    }
    void TearDown() override
    {
        SaveCalls = saved;
        LevelData.BlockPos = LevelData.EnemyPos = LevelData.ItemPos = nullptr;
        fs::remove_all(dir);
        reset_all();
    }
    // Saves the level to `path` with call n failing (0: none); returns the
    // output, *code the exit code or -1.
    std::string save(const fs::path &path, size_t n, int *code)
    {
        Calls.clear();
        FailAt = n;
        return capture_stdout([&] { save_level(path.c_str()); }, code);
    }
    // A save to `path` without a failure; returns its calls.
    std::vector<std::string> calls_of_a_save(const fs::path &path)
    {
        int code;
        std::string out = save(path, 0, &code);
        EXPECT_EQ(code, -1) << out;
        return Calls;
    }
    // Checks the end of a save of `path` that failed at call n, `name`.
    void expect_failed(const fs::path &path, size_t n, const std::string &name, bool old_file)
    {
        SCOPED_TRACE("call " + std::to_string(n) + " (" + name + ")");
        int code;
        std::string out = save(path, n, &code);
        EXPECT_EQ(code, 1);
        EXPECT_EQ(out, "Error!\n  - Cant save the level: " + reason(name, old_file) +
                           (old_file ? " The old file is kept." : " No level file was written.") +
                           "\nSorry abaout that...");
        EXPECT_EQ(files_beside(path.string()), std::vector<std::string>{})
            << "the temporary file was left behind";
    }

    fs::path dir;
    TSaveCalls saved;
};

// Sets a record's kind and place.
void place(TItemPos &r, int ident, int x, int y)
{
    r.ident = ident;
    r.x = x;
    r.y = y;
}

// The level of two blocks, an enemy and an item that the old file holds,
// named "x" where the old file says "Old Level", so that an overwrite
// cannot go unseen.
struct FourObjects {
    TItemPos blocks[2] = {}, enemies[1] = {}, items[1] = {};
    FourObjects()
    {
        place(blocks[0], 3, 0, 180);
        place(blocks[1], 12, 16, 180);
        place(enemies[0], 1, 200, 150);
        enemies[0].Stop1x = 150;
        enemies[0].Stop2x = 260;
        place(items[0], 2, 100, 150);
        LevelData.Length = 640;
        LevelData.Height = 200;
        LevelData.BlockCount = 2;
        LevelData.EnemyCount = 1;
        LevelData.ItemCount = 1;
        LevelData.BlockPos = blocks;
        LevelData.EnemyPos = enemies;
        LevelData.ItemPos = items;
        strcpy(LevelData.Name, "x");
        Player.x = 40;
        Player.y = 100;
    }
};

TEST_F(SaveFaults, EveryFailedCallOverALevelKeepsTheOldFile)
{
    FourObjects level;
    const fs::path path = dir / "old.lev";
    // An empty 640 x 200 level named "Old Level" of ident 1.
    std::vector<char> before(41, 0);
    memcpy(before.data(), "VKL100Old Level", 15);
    before[26] = 1;
    before[27] = 640 >> 8;
    before[28] = (char)(640 & 0xFF);
    before[30] = (char)200;
    put_bytes(path, before);

    std::vector<std::string> calls = calls_of_a_save(path);
    EXPECT_NE(file_bytes(path), before) << "the save without failures did not write the level";
    // The open, the seek to the start, the magic and the name, the seek to
    // the ident, 15 header bytes and 4 records of 13, flush, sync, close, rename.
    std::vector<std::string> want = {"fopen", "fseek", "fputs", "fwrite", "fseek"};
    want.insert(want.end(), 15 + 4 * 13, "fputc");
    want.insert(want.end(), {"fflush", "fsync", "fclose", "rename"});
    ASSERT_EQ(calls, want);

    for (size_t n = 1; n <= calls.size(); n++) {
        put_bytes(path, before);
        expect_failed(path, n, calls[n - 1], true);
        EXPECT_EQ(file_bytes(path), before) << "call " << n << ": the old level file was changed";
    }
}

TEST_F(SaveFaults, EveryFailedCallOfANewLevelLeavesNoFile)
{
    LevelData.Length = 320;
    LevelData.Height = 200;
    strcpy(LevelData.Name, "x");
    const fs::path path = dir / "new.lev";
    std::vector<std::string> calls = calls_of_a_save(path);
    ASSERT_EQ(calls.size(), 5u + 15 + 4);
    for (size_t n = 1; n <= calls.size(); n++) {
        fs::remove(path);
        expect_failed(path, n, calls[n - 1], false);
        EXPECT_FALSE(fs::exists(path)) << "call " << n << ": a failed save left a level file";
    }
}

} // namespace
