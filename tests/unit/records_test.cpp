// The records file: where it is, a completion written and read back, a
// better and a worse run, a damaged file named once, kept aside and never
// overwritten; other games' completions kept; a linked file followed; and a level file's hash,
// which gives an edited level records of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "game/records.h"
#include "level/levelinfo.h"
#include "stderr_capture.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a records file of its own: SetUp points XDG_DATA_HOME at a folder named after the
// process and the test, and TearDown puts the environment back and removes the folder. The records
// module keeps what it has read in memory, so the tests call reset_records() wherever the next
// call has to read the file again.
class RecordsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char *name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The process id and the test's name keep test processes running side by side out of each
        // other's folders.
        Dir = fs::temp_directory_path() / ("records_test_" + std::to_string(getpid()) + "_" + name);
        fs::remove_all(Dir);
        const char *xdg = getenv("XDG_DATA_HOME");
        // An unset variable and an empty one are told apart, so that TearDown restores exactly
        // what was there. The value is copied because setenv may invalidate the pointer that
        // getenv returned.
        HadXdg = xdg != nullptr;
        if (xdg) SavedXdg = xdg;
        setenv("XDG_DATA_HOME", Dir.c_str(), 1);
        // Built by hand rather than taken from records_path(), so that the first test can compare
        // the two.
        Path = (Dir / "vkgame" / "records.txt").string();
        reset_records();
    }
    void TearDown() override
    {
        if (HadXdg)
            setenv("XDG_DATA_HOME", SavedXdg.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        reset_records();
        fs::remove_all(Dir);
    }
    // The whole file as bytes; a file that cannot be opened gives an empty string, so a missing
    // file fails a comparison with expected text instead of throwing.
    static std::string read(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void write(const std::string &text)
    {
        // SetUp leaves the folder unmade, so it is made here. The unnamed stream closes at the end
        // of its statement, and the text is in the file before the caller goes on.
        fs::create_directories(Dir / "vkgame");
        std::ofstream(Path, std::ios::binary) << text;
    }
    // A completion, with the beaten bests and the record before it.
    int complete(uint64_t hash, unsigned long frames, unsigned long score, unsigned long deaths)
    {
        // The result is a set of BeatTime, BeatScore and BeatDeaths bits, 0 when nothing was
        // beaten.
        return record_completion(hash, "Frost Well", frames, score, deaths, &Before);
    }

    fs::path Dir;
    std::string Path, SavedXdg;
    bool HadXdg = false;
    TLevelRecord Before{};
};

TEST_F(RecordsFile, ThePathFollowsXdgDataHomeElseHome)
{
    EXPECT_EQ(records_path(), Path);
    const char *home = getenv("HOME");
    const std::string saved_home = home ? home : "";
    setenv("HOME", "/home/someone", 1);
    // An empty and a relative XDG_DATA_HOME both count as not set, and the path falls back to the
    // one under HOME.
    for (const char *xdg : {"", "relative/dir"}) {
        setenv("XDG_DATA_HOME", xdg, 1);
        EXPECT_EQ(records_path(), "/home/someone/.local/share/vkgame/records.txt") << xdg;
    }
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_EQ(records_path(), "");
    setenv("HOME", saved_home.c_str(), 1);
}

TEST_F(RecordsFile, CompletionsAreWrittenAndReadBackKeepingEachBest)
{
    // The leading zero and the letters show that the key is written as sixteen lower-case hex
    // digits.
    const uint64_t level = 0x0123456789abcdefULL, other = 42;
    EXPECT_EQ(find_record(level), nullptr);
    EXPECT_EQ(complete(level, 7000, 500, 2), 0) << "a first completion beats nothing";
    EXPECT_EQ(Before.Completed, 0);
    EXPECT_EQ(read(Path), "vkgame records 1\n0123456789abcdef completed=1 time=7000 score=500 "
                          "deaths=2 name=Frost Well\n");

    // A better time with a worse score and more deaths; then a worse time
    // with a better score and fewer deaths; each read back from the file.
    const struct {
        // Each best is kept by itself. Against 7000/500/2, the run 6000/300/3 beats only the time;
        // 9000/800/0 then beats 500 points and 2 deaths but not 6000 frames. The last run equals
        // all three bests, and a tie beats nothing.
        unsigned long frames, score, deaths;
        int beat;
        unsigned long best_time, best_score, fewest;
    } runs[] = {
        {6000, 300, 3, BeatTime, 6000, 500, 2},
        {9000, 800, 0, BeatScore | BeatDeaths, 6000, 800, 0},
        {6000, 800, 0, 0, 6000, 800, 0},
    };
    for (const auto &run : runs) {
        // Forgetting before the completion makes it compare with the file; forgetting again after
        // it makes find_record show what was written, not what was left in memory.
        reset_records();
        EXPECT_EQ(complete(level, run.frames, run.score, run.deaths), run.beat);
        EXPECT_EQ(Before.Completed, 1);
        reset_records();
        const TLevelRecord *r = find_record(level);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->BestTime, run.best_time);
        EXPECT_EQ(r->BestScore, run.best_score);
        EXPECT_EQ(r->FewestDeaths, run.fewest);
        EXPECT_EQ(r->Name, "Frost Well");
    }
    complete(other, 100, 1, 1);
    reset_records();
    EXPECT_EQ(find_record(level)->BestTime, 6000u) << "another level's record leaves it alone";
    EXPECT_EQ(find_record(other)->BestTime, 100u);
    for (const auto &entry : fs::directory_iterator(Dir / "vkgame"))
        EXPECT_EQ(entry.path().filename(), "records.txt") << "no temporary file is left";
}

TEST_F(RecordsFile, ADamagedFileIsKeptAsideAndNeverOverwritten)
{
    // In turn: no header, a line that is no record, a completed value other than 1, a key with a
    // letter that is no hex digit, a negative time, a missing deaths field, a control character,
    // and an empty file. The empty file counts as damaged, while a missing one just means no
    // records.
    const std::string damaged[] = {
        "garbage\n",
        "vkgame records 1\nnot a record\n",
        "vkgame records 1\n0123456789abcdef completed=2 time=1 score=1 deaths=1 name=X\n",
        "vkgame records 1\n0123456789abcdeg completed=1 time=1 score=1 deaths=1 name=X\n",
        "vkgame records 1\n0123456789abcdef completed=1 time=-1 score=1 deaths=1 name=X\n",
        "vkgame records 1\n0123456789abcdef completed=1 time=1 score=1 name=X\n",
        "vkgame records 1\n\x01\n",
        "",
    };
    int n = 0;
    for (const std::string &text : damaged) {
        SCOPED_TRACE(text);
        n++;
        // This replaces the good file that the pass before ended with, while the files kept aside
        // stay in the folder and pile up.
        write(text);
        reset_records();
        const std::string said = stderr_of([] { find_record(1); });
        // The first kept file is records.txt.damaged, the second records.txt.damaged.2, and so on
        // up to .damaged.8 for the eighth text.
        const std::string aside = Path + ".damaged" + (n > 1 ? "." + std::to_string(n) : "");
        EXPECT_NE(said.find(Path + ": it is damaged"), std::string::npos) << said;
        EXPECT_NE(said.find("kept as " + aside), std::string::npos) << said;
        EXPECT_EQ(read(aside), text) << "kept as it was";
        EXPECT_FALSE(fs::exists(Path));
        // No reset comes before this completion, so it goes on from the failed read: nothing more
        // is said, and a new file is made where the damaged one was moved away.
        EXPECT_EQ(stderr_of([this] { complete(1, 10, 10, 0); }), "") << "named once";
        EXPECT_EQ(find_record(1)->BestTime, 10u) << "the records went on empty";
        EXPECT_NE(read(Path).find("name=Frost Well"), std::string::npos) << "a new file";
    }
    EXPECT_EQ(read(Path + ".damaged"), damaged[0]) << "the first kept file was never overwritten";
}

TEST_F(RecordsFile, AGoodFileMayHaveCommentsBlankLinesAndNoLastLineFeed)
{
    // A comment and a blank line may stand before the header, lines may end in CR LF, and the key
    // may have upper-case digits. The last record has an empty name and no line feed.
    write("# my records\n\nvkgame records 1\r\n"
          "00000000000000FF completed=1 time=70 score=5 deaths=0 name=A name=odd\n"
          "# a note\n"
          "0000000000000100 completed=1 time=140 score=6 deaths=1 name=");
    EXPECT_EQ(stderr_of([] { find_record(1); }), "");
    ASSERT_NE(find_record(0xff), nullptr);
    // The name runs to the end of its line, so a second "name=" is part of it and starts no new
    // field.
    EXPECT_EQ(find_record(0xff)->Name, "A name=odd");
    ASSERT_NE(find_record(0x100), nullptr);
    EXPECT_EQ(find_record(0x100)->BestTime, 140u);
}

TEST_F(RecordsFile, AnEditedLevelHasRecordsOfItsOwn)
{
    // The level is opened by a relative name, so the tests must run in the folder that holds it.
    std::ifstream in("level2.lev", std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    const std::string path = (Dir / "edited.lev").string();
    fs::create_directories(Dir);
    std::ofstream(path, std::ios::binary) << bytes;
    TLevelInfo before_edit{}, after_edit{};
    std::string why;
    ASSERT_TRUE(read_level_info(path, before_edit, why)) << why;
    complete(before_edit.Hash, 5000, 100, 0);
    // Offset 41 is the 26 bytes of magic and name, the ident byte and seven two-byte values.
    // Flipping one bit there keeps the length and the header, so the file still loads and only its
    // hash changes.
    bytes[41] ^= 1; // the first block's kind
    std::ofstream(path, std::ios::binary) << bytes;
    ASSERT_TRUE(read_level_info(path, after_edit, why)) << why;
    EXPECT_EQ(find_record(after_edit.Hash), nullptr) << "the edited level starts without records";
    EXPECT_EQ(complete(after_edit.Hash, 9000, 50, 1), 0) << "its first completion beats nothing";
    reset_records();
    EXPECT_EQ(find_record(before_edit.Hash)->BestTime, 5000u) << "the old level's records stay";
    EXPECT_EQ(find_record(after_edit.Hash)->BestTime, 9000u);
}

// Games that run side by side, each having read the records at its start:
// every completion is taken into the file as it stands, so none is lost,
// whether they come one after another or at once.
TEST_F(RecordsFile, AnotherGamesCompletionsAreKept)
{
    // Another game, in a process of its own: reads the records, then
    // completes `count` levels from `first` on, one after another.
    auto other_game = [](uint64_t first, int count) {
        // The parent gets the child's id at once and goes on, so several games can be started
        // before one is waited for.
        const pid_t pid = fork();
        if (pid != 0) return pid;
        // The child inherits the parent's memory, records included. It forgets them and looks one
        // up, so that it holds the file as it stood at its own start, before its first completion.
        reset_records();
        find_record(0);
        TLevelRecord before{};
        for (int i = 0; i < count; i++) record_completion(first + i, "B", 100, 1, 0, &before);
        // _exit leaves without returning into the test framework; otherwise the child would go on
        // with the parent's test and its TearDown would remove the shared folder.
        _exit(0);
    };
    auto wait_for = [](pid_t pid) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    };
    // This lookup reads the records before the other game writes, so 0xB0 can be known later only
    // from the file.
    EXPECT_EQ(find_record(0xA1), nullptr);
    complete(0xA1, 700, 5, 0);
    wait_for(other_game(0xB0, 1));
    EXPECT_EQ(complete(0xA2, 700, 5, 0), 0);
    // The other game left 100 frames, 1 point and 0 deaths. 50 frames and 9 points beat the first
    // two; 0 deaths only ties, so BeatDeaths is not set.
    EXPECT_EQ(complete(0xB0, 50, 9, 0), BeatTime | BeatScore)
        << "the other game's completion of the level is the record to beat";
    EXPECT_EQ(Before.Name, "B");
    reset_records();
    for (uint64_t level : {0xA1, 0xA2, 0xB0}) EXPECT_NE(find_record(level), nullptr) << level;

    // Four games completing at once, each twenty-five levels of its own.
    pid_t games[4];
    // The levels start at 0x1000, 0x2000, 0x3000 and 0x4000, so no two games share one. All four
    // are started before the first wait, so that their writes can overlap.
    for (int g = 0; g < 4; g++) games[g] = other_game(0x1000 * (g + 1), 25);
    for (pid_t pid : games) wait_for(pid);
    reset_records();
    for (int g = 0; g < 4; g++)
        for (int i = 0; i < 25; i++)
            EXPECT_NE(find_record(0x1000 * (g + 1) + i), nullptr) << "game " << g << " level " << i;
    EXPECT_NE(find_record(0xA1), nullptr);
    for (const auto &entry : fs::directory_iterator(Dir / "vkgame"))
        EXPECT_EQ(entry.path().filename(), "records.txt") << "no new file is left";
}

// A records file reached through a link is read and written where the link
// leads, the link kept; also a link to a file not made yet.
TEST_F(RecordsFile, ALinkedRecordsFileIsFollowed)
{
    const std::string line = "0000000000000007 completed=1 time=9 score=9 deaths=9 name=Kept\n";
    fs::create_directories(Dir / "vkgame");
    fs::create_directories(Dir / "elsewhere");
    // An empty link stands for the target's absolute path. The relative ones are resolved from the
    // folder that holds the link, so "../elsewhere/records" leads out of vkgame, and "chain" leads
    // through a second link beside it.
    const struct {
        const char *what, *link;
        const fs::path target;
    } cases[] = {
        {"an absolute link", "", Dir / "elsewhere" / "records"},
        {"a relative link", "../elsewhere/records", Dir / "elsewhere" / "records"},
        {"a link to a link", "chain", Dir / "elsewhere" / "records"},
    };
    fs::create_symlink(Dir / "elsewhere" / "records", Dir / "vkgame" / "chain");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // This removes the link of the pass before, not the file it leads to.
        fs::remove(Path);
        fs::create_symlink(c.link[0] ? fs::path(c.link) : c.target, Path);
        std::ofstream(c.target, std::ios::binary) << "vkgame records 1\n" << line;
        reset_records();
        EXPECT_EQ(stderr_of([] { find_record(7); }), "") << "not taken as damaged";
        ASSERT_NE(find_record(7), nullptr);
        EXPECT_EQ(find_record(7)->Name, "Kept");
        complete(8, 10, 10, 0);
        // Renaming a new file onto the path itself would replace the link, so the link must still
        // be there and both records must be in its target.
        EXPECT_TRUE(fs::is_symlink(Path));
        EXPECT_NE(read(c.target.string()).find(line), std::string::npos);
        EXPECT_NE(read(c.target.string()).find("name=Frost Well"), std::string::npos);
        // With the target gone the link leads nowhere. That reads as no records, and the next
        // completion makes the target through the link.
        fs::remove(c.target);
        reset_records();
        EXPECT_EQ(find_record(7), nullptr) << "a link to no file yet: no records";
        complete(8, 10, 10, 0);
        EXPECT_TRUE(fs::is_symlink(Path));
        EXPECT_NE(read(c.target.string()).find("name=Frost Well"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(Dir / "vkgame" / "records.txt.damaged"));
}

// A level file's name and hash as the loader would read it; a file that
// the loader refuses is refused with its reason.
TEST(LevelInfo, ReadsTheNameAndTellsEditedLevelsApart)
{
    const fs::path dir = fs::temp_directory_path() / ("levelinfo_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The ident, the seven values and the block records after a name field.
    auto after_name = [](unsigned w, unsigned h, unsigned blocks) {
        std::string b = "\xAC";
        for (unsigned v : {w, h, blocks, 0u, 0u, 40u, 100u}) b += char(v >> 8), b += char(v);
        return b + std::string(13 * blocks, '\0');
    };
    // The six bytes of magic and the name are padded with zeros to 26, which leaves 20 bytes for
    // the name.
    auto level = [&](const std::string &name, unsigned w, unsigned h, unsigned blocks) {
        std::string b = "VKL100" + name;
        b.resize(26, '\0');
        return b + after_name(w, h, blocks);
    };
    // The last field is the level's name when ok is 1, else a part of the reason given. "Records
    // missing" announces three blocks but holds the 41 header bytes and two blocks, 67 bytes
    // instead of 80; "cut in the header" ends at byte 30, inside the seven values.
    const struct {
        const char *what;
        std::string bytes;
        int ok;
        const char *name_or_why;
    } cases[] = {
        {"a level", level("Frost Well", 640, 200, 2), 1, "Frost Well"},
        {"one byte edited", level("Frost Well", 640, 201, 2), 1, "Frost Well"},
        // The loader's line read stops after the line feed; one byte is
        // dropped and the ident and values follow at once.
        {"a line feed in the name", "VKL100Ice\n?" + after_name(640, 200, 1), 1, "Ice"},
        {"wrong magic", "VKL10X" + level("A", 320, 200, 0).substr(6), 0, "wrong filetype"},
        {"no height", level("A", 320, 0, 0), 0, "no width or height"},
        {"records missing", level("A", 320, 200, 3).substr(0, 41 + 13 * 2), 0, "shorter"},
        {"cut in the header", level("A", 320, 200, 0).substr(0, 30), 0, "cut short"},
    };
    uint64_t first_hash = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = (dir / "x.lev").string();
        std::ofstream(path, std::ios::binary) << c.bytes;
        TLevelInfo info{};
        std::string why;
        ASSERT_EQ(read_level_info(path, info, why), c.ok) << why;
        if (!c.ok) {
            EXPECT_NE(why.find(c.name_or_why), std::string::npos) << why;
            continue;
        }
        EXPECT_EQ(info.Name, c.name_or_why);
        // The hash covers the file's every byte, header and name included, so 640 x 200 and 640 x
        // 201 under one name are different levels.
        EXPECT_EQ(info.Hash, level_hash((const unsigned char *)c.bytes.data(), c.bytes.size()));
        // Zero means that no level has been accepted yet; after that, each accepted level is
        // compared with the one accepted before it.
        if (first_hash) { EXPECT_NE(info.Hash, first_hash) << "an edited level hashes anew"; }
        first_hash = info.Hash;
    }
    TLevelInfo info{};
    std::string why;
    EXPECT_EQ(read_level_info((dir / "none.lev").string(), info, why), 0);
    // On Linux a folder can be opened for reading and fails only at the read, so it is tried apart
    // from the missing file.
    EXPECT_EQ(read_level_info(dir.string(), info, why), 0) << "a folder";
    fs::remove_all(dir);
    // With no bytes the hash is its starting value, and the null pointer is not read.
    EXPECT_EQ(level_hash(nullptr, 0), 0xcbf29ce484222325ULL);
    // Short hashes are padded with zeros to sixteen digits, the form of the keys in the records
    // file.
    EXPECT_EQ(hash_text(0xabcULL), "0000000000000abc");
}

} // namespace
