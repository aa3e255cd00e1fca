// The editor's lock on a level: a lock file beside the level (the link's
// target), held from the open to the save and removed after, and the level
// file itself held by its identity; a level that another editor holds is
// refused, by any of its names, and a link, FIFO or folder planted at the
// lock file's name is never opened for use.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "exit_catcher.h"
#include "level/levelfile.h"
#include "level/levellock.h"

namespace {

namespace fs = std::filesystem;

class LevelLock : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("vk_level_lock_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "sub");
    }
    void TearDown() override
    {
        unlock_level();
        fs::remove_all(dir);
    }
    // Takes the lock on `level`; returns the output, *code the exit code or -1.
    std::string lock(const fs::path &level, int *code)
    {
        return capture_stdout([&] { lock_level(save_target(level.c_str())); }, code);
    }
    fs::path dir;
};

TEST_F(LevelLock, IsAFileBesideTheLevelRemovedWhenItIsLetGo)
{
    int code;
    lock(dir / "a.lev", &code);
    EXPECT_EQ(code, -1);
    EXPECT_TRUE(fs::is_regular_file(dir / "a.lev.lock"));
    EXPECT_FALSE(fs::exists(dir / "a.lev")) << "a new level gets no file before its save";
    unlock_level();
    EXPECT_FALSE(fs::exists(dir / "a.lev.lock"));

    fs::create_symlink("sub/real.lev", dir / "link.lev");
    lock(dir / "link.lev", &code);
    EXPECT_EQ(code, -1);
    EXPECT_TRUE(fs::exists(dir / "sub" / "real.lev.lock"))
        << "the lock goes with the link's target";
    EXPECT_FALSE(fs::exists(dir / "link.lev.lock"));
}

TEST_F(LevelLock, ALevelThatAnotherEditorHoldsIsRefused)
{
    // Another editor: the lock file, held.
    int other = open((dir / "a.lev.lock").c_str(), O_RDONLY | O_CREAT, 0666);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    fs::create_symlink("a.lev", dir / "link.lev");
    for (const char *name : {"a.lev", "link.lev"}) {
        int code;
        std::string out = lock(dir / name, &code);
        EXPECT_EQ(code, 1) << name;
        EXPECT_EQ(out, "Error!\n  - The level is open in another editor!\nSorry abaout that...");
        unlock_level();
        EXPECT_TRUE(fs::exists(dir / "a.lev.lock")) << "the other editor's lock file stays";
    }
    close(other);
    int code;
    lock(dir / "a.lev", &code);
    EXPECT_EQ(code, -1) << "free again once the other editor has ended";
}

TEST_F(LevelLock, NoLockFileIsMadeBesideWhatIsNoLevel)
{
    ASSERT_EQ(mkfifo((dir / "pipe.lev").c_str(), 0600), 0);
    for (std::string name : {(dir / "pipe.lev").string(), (dir / "sub").string()}) {
        int code;
        lock(name, &code);
        EXPECT_EQ(code, -1) << name;
        EXPECT_FALSE(fs::exists(name + ".lock")) << name;
        unlock_level();
    }
}

TEST_F(LevelLock, ALinkAtTheLockFilesNameIsNotFollowed)
{
    std::ofstream(dir / "victim") << "keep me";
    fs::create_symlink(dir / "victim", dir / "a.lev.lock");
    int code;
    std::string out = lock(dir / "a.lev", &code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("Cant lock the level: the file " + (dir / "a.lev.lock").string() +
                       " cannot be made!"),
              std::string::npos)
        << out;
    EXPECT_TRUE(fs::is_symlink(dir / "a.lev.lock"));
    std::ifstream victim(dir / "victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "keep me");
}

TEST_F(LevelLock, TwoHardLinksOfOneLevelAreOneLevel)
{
    std::ofstream(dir / "a.lev") << "a level";
    fs::create_hard_link(dir / "a.lev", dir / "b.lev");
    int code;
    lock(dir / "a.lev", &code);
    ASSERT_EQ(code, -1);
    // Another editor on the other name: its lock file is its own, the level file is not.
    int other = open((dir / "b.lev").c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0) << "the level file itself is held";
    unlock_level();
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0) << "and let go at the end";
    std::string out = lock(dir / "a.lev", &code);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(out, "Error!\n  - The level is open in another editor!\nSorry abaout that...");
    EXPECT_FALSE(fs::exists(dir / "a.lev.lock")) << "the refused editor's lock file is removed";
    close(other);
}

TEST_F(LevelLock, ALockFileThatIsNoRegularFileIsRefusedAtOnce)
{
    ASSERT_EQ(mkfifo((dir / "a.lev.lock").c_str(), 0600), 0);
    fs::create_directory(dir / "b.lev.lock");
    for (const char *name : {"a.lev", "b.lev"}) {
        int code;
        std::string out = lock(dir / name, &code);
        EXPECT_EQ(code, 1) << name;
        EXPECT_EQ(out, "Error!\n  - Cant lock the level: the file " + (dir / name).string() +
                           ".lock is not a regular file!\nSorry abaout that...");
        unlock_level();
    }
    EXPECT_TRUE(fs::is_fifo(dir / "a.lev.lock"));
    EXPECT_TRUE(fs::is_directory(dir / "b.lev.lock"));
}

} // namespace
