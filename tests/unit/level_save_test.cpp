// The level save's mends: a count the file cannot hold is refused before
// anything is touched, the new file is made under a fresh name without
// following links, killed saves' leftovers are removed, a save through a
// link writes the link's target, and every message says what is on disk.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exit_catcher.h"
#include "level/globals.h"
#include "level/levelfile.h"
#include "level/levellock.h"
#include "resets.h"
#include "save_scratch.h"

namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened gives an empty string, so a comparison with the
// expected text fails for it too.
std::string file_text(const fs::path &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Replaces what the file held. The stream is a temporary that closes at the end of the statement,
// so the text is on disk when this returns.
void put_text(const fs::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class LevelSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_all();
        // The process number keeps runs at the same time apart; the folder is emptied first in
        // case an ended run with the same number left one.
        dir = fs::temp_directory_path() / ("vk_level_save_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "sub");
        LevelData.Length = 320;
        LevelData.Height = 200;
        // The arrays point at the fixture's own records, so they are not null although the counts
        // are 0.
        LevelData.BlockPos = LevelData.EnemyPos = LevelData.ItemPos = none;
    }
    void TearDown() override
    {
        // These arrays belong to the fixture or to a test's vector that has already ended, so the
        // level lets go of them before reset_all.
        LevelData.BlockPos = LevelData.EnemyPos = LevelData.ItemPos = nullptr;
        fs::remove_all(dir);
        reset_all();
    }
    // Saves to `path`; returns the output, *code the exit code or -1.
    std::string save(const fs::path &path, int *code)
    {
        return capture_stdout([&] { save_level(path.c_str()); }, code);
    }
    // The bytes a save of the current level writes.
    std::string saved_bytes()
    {
        // The expected bytes come from the save itself: the tests that use them check where a
        // level ends up, not its format. The probe is removed so that it cannot show up among the
        // files a test looks for.
        fs::path probe = dir / "probe.lev";
        int code;
        save(probe, &code);
        std::string bytes = file_text(probe);
        fs::remove(probe);
        return bytes;
    }

    fs::path dir;
    TItemPos none[10] = {};
};

TEST_F(LevelSave, ACountTheFileCannotHoldIsRefusedBeforeAnythingIsTouched)
{
    put_text(dir / "old.lev", "the old level");
    struct Case {
        unsigned *count;
        const char *what;
    } cases[] = {{&LevelData.BlockCount, "blocks"},
                 {&LevelData.EnemyCount, "enemies"},
                 {&LevelData.ItemCount, "items"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The arrays are never read: the refusal comes first.
        *c.count = 65536;
        int code;
        std::string out = save(dir / "old.lev", &code);
        EXPECT_EQ(code, 1);
        EXPECT_TRUE(out.ends_with(std::string("Cant save the level: more than 65535 ") + c.what +
                                  "! The old file is kept.\nSorry abaout that..."))
            << out;
        EXPECT_EQ(file_text(dir / "old.lev"), "the old level");
        out = save(dir / "new.lev", &code);
        EXPECT_EQ(code, 1);
        EXPECT_TRUE(out.ends_with("! No level file was written.\nSorry abaout that...")) << out;
        EXPECT_FALSE(fs::exists(dir / "new.lev"));
        // No leftover beside either name shows that the refusal came before a temporary file was
        // made, or that none was left.
        EXPECT_EQ(files_beside((dir / "old.lev").string()), std::vector<std::string>{});
        EXPECT_EQ(files_beside((dir / "new.lev").string()), std::vector<std::string>{});
        *c.count = 0;
    }
}

TEST_F(LevelSave, LinksInTheWayOfTheNewFileAreNeverFollowed)
{
    // Taken before the links are planted, so that the probe's save has nothing to do with them.
    const std::string want = saved_bytes();
    put_text(dir / "victim", "not a level");
    put_text(dir / "a.lev", "the old level");
    // One link has the plain name and one the full shape of a temporary name. Opening either for
    // writing would overwrite the victim.
    fs::create_symlink(dir / "victim", dir / "a.lev.saving");
    fs::create_symlink(dir / "victim", dir / "a.lev.saving.AAAAAAAA");
    int code;
    save(dir / "a.lev", &code);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(file_text(dir / "victim"), "not a level");
    // symlink_status looks at the name itself; a check that followed links would also accept a
    // link to a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "a.lev")));
    EXPECT_EQ(file_text(dir / "a.lev"), want);
    EXPECT_EQ(files_beside((dir / "a.lev").string()),
              (std::vector<std::string>{"a.lev.saving", "a.lev.saving.AAAAAAAA"}))
        << "links are not the save's and stay";
}

TEST_F(LevelSave, TemporaryFilesOfKilledSavesAreRemovedAtTheNextSave)
{
    put_text(dir / "a.lev", "the old level");
    // A temporary name is the level's name, ".saving." and exactly eight letters or digits. The
    // near misses below have seven, nine or a hyphen among them, and must stay.
    put_text(dir / "a.lev.saving.x1Y2z3W4", "half a level");
    put_text(dir / "a.lev.saving.AAAAAAAA", "half a level");
    // Names of a like shape that the save never makes are a user's files.
    for (const char *name :
         {"a.lev.saving", "a.lev.saving.notes", "a.lev.saving.d.lev", "a.lev.saving.x1Y2z3W",
          "a.lev.saving.x1Y2z3W45", "a.lev.saving.x1Y2z3-4", "a.lev.savingsXYZ"})
        put_text(dir / name, "a user's file");
    // It has the right shape but another level's name, and that level's save may still be running.
    put_text(dir / "b.lev.saving.x1Y2z3W4", "another level's");
    // "folder12" has eight fitting characters, so only its being a folder keeps it from removal.
    fs::create_directory(dir / "a.lev.saving.folder12");
    int code;
    save(dir / "a.lev", &code);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(files_beside((dir / "a.lev").string()),
              (std::vector<std::string>{"a.lev.saving", "a.lev.saving.d.lev",
                                        "a.lev.saving.folder12", "a.lev.saving.notes",
                                        "a.lev.saving.x1Y2z3-4", "a.lev.saving.x1Y2z3W",
                                        "a.lev.saving.x1Y2z3W45", "a.lev.savingsXYZ"}));
    EXPECT_EQ(file_text(dir / "a.lev.saving.notes"), "a user's file");
    EXPECT_TRUE(fs::exists(dir / "b.lev.saving.x1Y2z3W4"));
}

TEST_F(LevelSave, ASaveThroughALinkWritesItsTargetAndTheLinkStays)
{
    const std::string want = saved_bytes();
    struct Case {
        const char *what;
        fs::path link, target;
        // The text put in the link; null means the target's full path.
        const char *points_to;
    } cases[] = {
        {"relative link", dir / "link.lev", dir / "sub" / "real.lev", "sub/real.lev"},
        {"absolute link", dir / "abs.lev", dir / "sub" / "real2.lev", nullptr},
        {"link to a link", dir / "chain.lev", dir / "sub" / "real3.lev", "sub/hop.lev"},
        {"link to a level not made yet", dir / "new.lev", dir / "sub" / "fresh.lev",
         "sub/fresh.lev"},
    };
    // Makes the chain chain.lev, sub/hop.lev, sub/real3.lev. A relative link counts from the
    // folder it lies in, so "real3.lev" here means the one in `sub`, not one beside chain.lev.
    fs::create_symlink("real3.lev", dir / "sub" / "hop.lev");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // fresh.lev is left out, so its link points at nothing and the save has to create the
        // target.
        if (c.target.filename() != "fresh.lev") put_text(c.target, "the old level");
        if (c.points_to)
            fs::create_symlink(c.points_to, c.link);
        else
            fs::create_symlink(c.target, c.link);
        EXPECT_EQ(save_target(c.link.c_str()), c.target.string());
        int code;
        save(c.link, &code);
        EXPECT_EQ(code, -1);
        EXPECT_TRUE(fs::is_symlink(c.link));
        EXPECT_EQ(file_text(c.target), want);
        // The temporary file is gone from both folders, the target's and the link's.
        EXPECT_EQ(files_beside(c.target.string()), std::vector<std::string>{});
        EXPECT_EQ(files_beside(c.link.string()), std::vector<std::string>{});
    }
    // The link in the middle has to survive as well; replacing it with a file would cut the chain
    // before real3.lev.
    EXPECT_TRUE(fs::is_symlink(dir / "sub" / "hop.lev"));
}

TEST_F(LevelSave, AFailedSaveSaysWhetherTheOldFileIsKept)
{
    std::vector<TItemPos> blocks(100);
    LevelData.BlockCount = blocks.size();
    LevelData.BlockPos = blocks.data();
    put_text(dir / "old.lev", "the old level");
    int code;
    std::string old_out, new_out;
    {
        // 41 + 13 * 100 bytes to write, of which the disk takes 1024.
        FileSizeLimit full_disk(1024);
        // The save needs 41 + 1300 = 1341 bytes and so fails partway, after the new file has been
        // made. The limit ends with this block, before the checks run.
        old_out = save(dir / "old.lev", &code);
        new_out = save(dir / "new.lev", &code);
    }
    EXPECT_TRUE(old_out.ends_with("Cant save the level: writing the new file failed! The old "
                                  "file is kept.\nSorry abaout that..."))
        << old_out;
    EXPECT_TRUE(new_out.ends_with("Cant save the level: writing the new file failed! No level "
                                  "file was written.\nSorry abaout that..."))
        << new_out;
    // The old level is whole because the bytes go to a separate file, which takes its place only
    // when complete.
    EXPECT_EQ(file_text(dir / "old.lev"), "the old level");
    EXPECT_FALSE(fs::exists(dir / "new.lev"));
    EXPECT_EQ(files_beside((dir / "old.lev").string()), std::vector<std::string>{});
    EXPECT_EQ(files_beside((dir / "new.lev").string()), std::vector<std::string>{});
}

TEST_F(LevelSave, ALevelIsThereWhenItsExactNameIsThere)
{
    put_text(dir / ".hidden.lev", "a level");
    put_text(dir / "sub" / ".dot.lev", "a level");
    // Here to be matched if a name were read as a pattern: "lev*.lev" and "lev?.lev" must both
    // come out as missing.
    put_text(dir / "lev1.lev", "a level");
    put_text(dir / "a.lev", "a level");
    // A link to nothing counts as no level, while the FIFO below counts as one, though it is no
    // regular file.
    fs::create_symlink("nowhere.lev", dir / "dangling.lev");
    ASSERT_EQ(mkfifo((dir / "fifo.lev").c_str(), 0600), 0);
    const struct {
        const char *name;
        int there;
    } cases[] = {{"missing.lev", 0}, {".hidden.lev", 1}, {"sub/.dot.lev", 1}, {"lev*.lev", 0},
                 {"lev?.lev", 0},    {"lev1.lev", 1},    {"dangling.lev", 0}, {"fifo.lev", 1}};
    for (const auto &c : cases) {
        // Starts at -1, so that a call that ends without returning cannot pass for an answer of 0
        // or 1.
        int code, there = -1;
        capture_stdout([&] { there = level_exists((dir / c.name).c_str()); }, &code);
        EXPECT_EQ(code, -1) << c.name;
        EXPECT_EQ(there, c.there) << c.name;
    }
    // A folder, and a path that leads through a regular file, are errors and not a missing level:
    // answering 0 would let the user start a level that has no place to be saved.
    const struct {
        fs::path path;
        const char *message;
    } refused[] = {{dir / "sub", "The level is a folder, not a file!"},
                   {dir / "a.lev" / "x.lev", "Cant open file!"}};
    for (const auto &r : refused) {
        int code;
        std::string out = capture_stdout([&] { level_exists(r.path.c_str()); }, &code);
        EXPECT_EQ(code, 1) << r.path;
        EXPECT_EQ(out, std::string("Error!\n  - ") + r.message + "\nSorry abaout that...");
    }
}

TEST_F(LevelSave, ALevelThatCouldNeverBeSavedIsRefusedAtTheStart)
{
    put_text(dir / "ro.lev", "the old level");
    // No write bit for anyone, while the folder stays writable, so the refusal comes from the
    // file's own mode.
    fs::permissions(dir / "ro.lev", fs::perms(0444));
    put_text(dir / "rw.lev", "the old level");
    const struct {
        fs::path path;
        const char *message; // null: taken
    } cases[] = {
        {dir / "ro.lev", "The level is read-only!"},
        {dir / "rw.lev", nullptr},
        {dir / "new.lev", nullptr},
        {dir / "nodir" / "x.lev",
         "The level cannot be saved: no new file can be made in the folder "},
    };
    for (const auto &c : cases) {
        int code;
        std::string out = capture_stdout([&] { check_level_savable(c.path.c_str()); }, &code);
        EXPECT_EQ(code, c.message ? 1 : -1) << c.path;
        // Only a part is looked for, since the folder's path follows in the last message.
        if (c.message) { EXPECT_NE(out.find(c.message), std::string::npos) << out; }
        // Trying whether a file can be made must leave nothing behind, whether the level is taken
        // or refused.
        EXPECT_EQ(files_beside(c.path.string()), std::vector<std::string>{}) << c.path;
    }
    EXPECT_EQ(file_text(dir / "ro.lev"), "the old level");
    EXPECT_FALSE(fs::exists(dir / "new.lev"));
}

// A folder the user may not write, with the lock file already there (left
// by an editor of someone who may): the lock is taken, the save is refused.
TEST_F(LevelSave, AFolderWhereNoFileCanBeMadeIsRefusedAtTheStart)
{
    // The child works on this process's scratch folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    const fs::path ro = dir / "ro";
    fs::create_directory(ro);
    put_text(ro / "a.lev", "the old level");
    put_text(ro / "a.lev.lock", "");
    // The level itself is writable by all, so that only the folder can be the reason for the
    // refusal.
    fs::permissions(ro / "a.lev", fs::perms(0666));
    // Set last, because nothing more can be put into the folder after it without root's rights.
    fs::permissions(ro, fs::perms(0555));
    // The block runs in a child process, so the change of user and the exit do not touch the other
    // tests. The group changes before the user, as the process has no right to do so afterwards.
    // EXPECT_EXIT matches standard error, so standard output is sent there. Exit code 0 would mean
    // that both calls let the level through, and 2 that the user could not be changed; both fail
    // the test.
    EXPECT_EXIT(
        {
            // Root may write any folder: the check runs as nobody.
            if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
            dup2(2, 1);
            lock_level((ro / "a.lev").c_str());
            check_level_savable((ro / "a.lev").c_str());
            _exit(0);
        },
        testing::ExitedWithCode(1),
        "The level cannot be saved: no new file can be made in the folder " + ro.string() + "/!");
    // Without the write permission a user other than root could not empty the folder in TearDown.
    fs::permissions(ro, fs::perms(0755));
    EXPECT_EQ(file_text(ro / "a.lev"), "the old level");
}

TEST_F(LevelSave, TheNewFileKeepsTheOldOnesOwnerGroupAndMode)
{
    if (getuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
    put_text(dir / "a.lev", "the old level");
    // An owner and group unlike the test's own: the save puts a new file in the old one's place,
    // which would belong to root unless the save copied them over.
    ASSERT_EQ(chown((dir / "a.lev").c_str(), 1234, 5678), 0);
    ASSERT_EQ(chmod((dir / "a.lev").c_str(), 0640), 0);
    int code;
    save(dir / "a.lev", &code);
    EXPECT_EQ(code, -1);
    struct stat st;
    ASSERT_EQ(stat((dir / "a.lev").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 5678u);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Shows that the file was really replaced; an untouched one would pass the three checks above
    // as well.
    EXPECT_NE(file_text(dir / "a.lev"), "the old level");
}

} // namespace
