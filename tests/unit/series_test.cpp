// The series file: its levels in order, found by the file search; a
// missing level, a bad line and a file that is no level named on stderr,
// never a crash; a missing series file. Unlocking: the first level open,
// completing a level opens the next.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/game.h"
#include "game/records.h"
#include "game/series.h"
#include "records_scratch.h"
#include "shell/files.h"
#include "stderr_capture.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder of the test's own; the cases run in the game folder,
// where the shipped levels are found.
class SeriesFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char *name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        Dir = fs::temp_directory_path() / ("series_test_" + std::to_string(getpid()) + name);
        fs::create_directories(Dir);
        Game = fs::current_path();
        forget_records();
    }
    void TearDown() override
    {
        fs::current_path(Game);
        set_program_path(nullptr);
        Series.clear();
        SeriesLevel = -1;
        forget_records();
        fs::remove_all(Dir);
    }
    std::string file(const std::string &name, const std::string &bytes)
    {
        const std::string path = (Dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Loads the series file written with `text`; returns what stderr got.
    std::string load(const std::string &text)
    {
        const std::string path = file("series.txt", text);
        return stderr_of([&] { load_series(path.c_str()); });
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> n;
        for (const TSeriesLevel &l : Series) n.push_back(l.Ok ? l.Info.Name : "(" + l.File + ")");
        return n;
    }
    fs::path Dir, Game;
};

TEST_F(SeriesFile, LevelsInOrderAndEveryProblemNamed)
{
    std::ifstream in("level1.lev", std::ios::binary);
    const std::string own = file("own.lev", std::string(std::istreambuf_iterator<char>(in), {}));
    file("notes.txt", "no level\n");
    const std::string said = load("# the game's levels\n"
                                  "level3.lev\n"
                                  "\n"
                                  "  level1.lev  \r\n"
                                  "missing.lev\n"
                                  "bad\x01line.lev\n" +
                                  own + "\n" +
                                  "./notes.txt\n"
                                  "level2.lev");
    EXPECT_EQ(names(), (std::vector<std::string>{"Deep Mines", "Vorkan Hills", "Vorkan Hills",
                                                 "(./notes.txt)", "Frost Well"}));
    EXPECT_EQ(Series[0].Path, "level3.lev") << "found in the current directory";
    EXPECT_EQ(Series[2].Path, own) << "an absolute path as it stands";
    EXPECT_EQ(Series[3].Path, (Dir / "./notes.txt").string()) << "a path from the series' folder";
    EXPECT_EQ(Series[1].Info.Hash, Series[2].Info.Hash) << "the same bytes";
    EXPECT_NE(said.find(":5: missing.lev is in none of the current directory"), std::string::npos)
        << said;
    EXPECT_NE(said.find(":6: the line names no level file"), std::string::npos) << said;
    EXPECT_NE(said.find("notes.txt of the series cannot be played: it is not a level file"),
              std::string::npos)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 3) << said;
}

TEST_F(SeriesFile, AMissingSeriesFileLeavesNoSeries)
{
    std::string said = stderr_of([] { load_series("no-such-series.txt"); });
    EXPECT_TRUE(Series.empty());
    EXPECT_NE(said.find("no-such-series.txt is in none of the current directory"),
              std::string::npos)
        << said;
    said = load("");
    EXPECT_TRUE(Series.empty());
    EXPECT_EQ(said, "") << "an empty series is no problem of its own";
}

TEST_F(SeriesFile, CompletingALevelOpensTheNext)
{
    file("notes.txt", "no level\n");
    load("level1.lev\n./notes.txt\nlevel2.lev\nlevel3.lev\n");
    ASSERT_EQ(Series.size(), 4u);
    auto open = [] {
        std::string o;
        for (int i = 0; i < (int)Series.size(); i++) o += series_level_open(i) ? '1' : '0';
        return o;
    };
    EXPECT_EQ(open(), "1000") << "the first is always open; a file that is no level never";
    TLevelRecord before;
    record_completion(Series[0].Info.Hash, "Vorkan Hills", 100, 1, 0, &before);
    EXPECT_EQ(open(), "1010") << "the next level past one that is none";
    record_completion(Series[3].Info.Hash, "Deep Mines", 100, 1, 0, &before);
    EXPECT_EQ(open(), "1011") << "a completed level stays open";
    record_completion(Series[2].Info.Hash, "Frost Well", 100, 1, 0, &before);
    EXPECT_EQ(open(), "1011");
    EXPECT_EQ(series_level_open(-1), 0);
    EXPECT_EQ(series_level_open(4), 0);
}

// The series file where the file search finds it: a FIFO (or a folder) of
// its name in the current directory is passed over for the data folder's,
// and named; a byte-order mark before its first line is no part of it; a
// first level that cannot be played is passed over as a later one is.
TEST_F(SeriesFile, TheSeriesFileFoundAndItsFirstLine)
{
    const fs::path game = Game, here = Dir / "here", data = Dir / "bin";
    fs::create_directories(here);
    fs::create_directories(data);
    set_program_path((data / "vkgame").c_str());
    fs::current_path(here);
    const std::string notes = file("notes.txt", "no level\n");
    const std::string level1 = (game / "level1.lev").string(),
                      level2 = (game / "level2.lev").string();
    std::ofstream(data / "series.txt") << level2 << "\n";
    const struct {
        const char *what;
        void (*make)();
        const char *said;
    } others[] = {
        {"a FIFO", [] { mkfifo("series.txt", 0600); }, "series.txt is not a regular file"},
        {"a folder", [] { fs::create_directory("series.txt"); },
         "series.txt is not a regular file"},
    };
    for (const auto &o : others) {
        SCOPED_TRACE(o.what);
        fs::remove_all("series.txt");
        o.make();
        std::string said = stderr_of([] { load_series("series.txt"); });
        EXPECT_EQ(names(), std::vector<std::string>{"Frost Well"}) << "the data folder's series";
        EXPECT_NE(said.find(o.said), std::string::npos) << said;
        fs::rename(data / "series.txt", Dir / "kept.txt");
        said = stderr_of([] { load_series("series.txt"); });
        EXPECT_TRUE(Series.empty());
        EXPECT_NE(said.find("series.txt is in none of the current directory, " + data.string()),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find(" as a regular file: there is no series"), std::string::npos) << said;
        fs::rename(Dir / "kept.txt", data / "series.txt");
    }
    fs::remove_all("series.txt");

    const struct {
        std::string text;
        std::vector<std::string> names;
        int first;
    } series[] = {
        {"\xEF\xBB\xBF" + level1 + "\n" + level2 + "\n", {"Vorkan Hills", "Frost Well"}, 0},
        {"\xEF\xBB\xBF" + notes + "\r\n" + level2 + "\n", {"(" + notes + ")", "Frost Well"}, 1},
        {notes + "\n" + notes + "\n" + level1 + "\n",
         {"(" + notes + ")", "(" + notes + ")", "Vorkan Hills"},
         2},
    };
    for (const auto &c : series) {
        SCOPED_TRACE(c.text);
        std::ofstream("series.txt", std::ios::binary) << c.text;
        std::string first;
        stderr_of([&] { first = first_level(nullptr); });
        EXPECT_EQ(names(), c.names);
        EXPECT_EQ(SeriesLevel, c.first);
        EXPECT_EQ(first, Series[c.first].Path);
    }
}

// A demo's level, however its path is written, is played in its place in
// the shipped series, so the game goes on to the next; a copy elsewhere,
// the same bytes under another name, is played alone.
TEST_F(SeriesFile, ADemosLevelTakesItsPlaceInTheSeries)
{
    std::ifstream in("level2.lev", std::ios::binary);
    const std::string copy = file("copy.lev", std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_EQ(demo_level("./level2.lev"), "level2.lev");
    EXPECT_EQ(SeriesLevel, 1);
    EXPECT_EQ(demo_level(copy.c_str()), copy);
    EXPECT_EQ(SeriesLevel, -1);
    EXPECT_EQ(demo_level("level1.lev"), "level1.lev");
    EXPECT_EQ(SeriesLevel, 0);
}

} // namespace
