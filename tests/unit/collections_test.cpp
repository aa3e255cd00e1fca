// The collections of the level choice: the game's series, My levels and
// the packs found where the player keeps them; a pack's levels taken from
// its own folder (bare names too, never the game's file of that name); My
// levels all open, a pack unlocked level by level; the level choice's
// other collection shown and the series played given back; --pack's first
// level.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/collections.h"
#include "game/records.h"
#include "game/series.h"
#include "level/levelinfo.h"
#include "level_bytes.h"
#include "records_scratch.h"

namespace fs = std::filesystem;

namespace {

class Collection : public ::testing::Test {
protected:
    fs::path data, home;
    void SetUp() override
    {
        // XDG_DATA_HOME must be set before this runs, as a path cannot be made from a null
        // pointer, and must name a scratch folder: the levels and packs folders below it are
        // deleted before and after each test.
        data = fs::path(getenv("XDG_DATA_HOME")) / "vkgame";
        fs::remove_all(data / "levels");
        fs::remove_all(data / "packs");
        // Records and collections are global state, so a level completed in one test would
        // otherwise still unlock levels in the next.
        forget_records();
        reset_collections();
        Series.clear();
        SeriesLevel = -1;
    }
    void TearDown() override
    {
        fs::remove_all(data / "levels");
        fs::remove_all(data / "packs");
        forget_records();
        reset_collections();
        Series.clear();
        SeriesLevel = -1;
    }
    // A level file named `name` (its name field) at `path`.
    static void level(const fs::path &path, const std::string &name)
    {
        fs::create_directories(path.parent_path());
        const std::vector<unsigned char> bytes = level_bytes(320, 200, 0, 0, {}, {}, {}, name);
        // The stream is a temporary, closed at the end of the statement, so the bytes are in the
        // file before the next call looks for it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    }
    static std::vector<std::string> names()
    {
        std::vector<std::string> n;
        // An entry that is not Ok shows as "-", which keeps its place in the list.
        for (const TSeriesLevel &l : Series) n.push_back(l.Ok ? l.Info.Name : "-");
        return n;
    }
};

TEST_F(Collection, MyLevelsAndThePacksAreFoundInTheirFolders)
{
    // b is made before a, and zeta before alpha below, so the sorted order expected later cannot
    // be the order of creation. The text file must not turn up as a level.
    level(data / "levels" / "b.lev", "Mine B");
    level(data / "levels" / "a.lev", "Mine A");
    std::ofstream(data / "levels" / "notes.txt") << "x";
    for (const char *p : {"zeta", "alpha"}) {
        // A bare name of the game's own level: the pack's file, not the game's.
        level(data / "packs" / p / "level1.lev", std::string(p) + " 1");
        level(data / "packs" / p / "more" / "two.lev", std::string(p) + " 2");
        // The list has a byte order mark, a comment, spaces around a name, a CR line end and a
        // blank line; just the two level names may come out of it.
        std::ofstream(data / "packs" / p / "series.txt")
            << "\xEF\xBB\xBF# a pack\n  level1.lev \r\n\nmore/two.lev\n";
    }
    // Neither folder becomes a collection: loose has a level but no series.txt, empty has a
    // series.txt that names no level.
    level(data / "packs" / "loose" / "x.lev", "Not a pack");
    fs::create_directories(data / "packs" / "empty");
    std::ofstream(data / "packs" / "empty" / "series.txt") << "# no level yet\n";
    find_collections();
    std::vector<std::string> found;
    for (const TCollection &c : Collections) found.push_back(c.Name);
    EXPECT_EQ(found, (std::vector<std::string>{"The game's levels", "My levels", "alpha", "zeta"}));
    // Indexes follow the order just checked: 0 the game's, 1 My levels, 2 alpha, 3 zeta.
    load_collection(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"Mine A", "Mine B"}));
    load_collection(3);
    EXPECT_EQ(names(), (std::vector<std::string>{"zeta 1", "zeta 2"}));
    EXPECT_EQ(Series[0].Path, (data / "packs" / "zeta" / "level1.lev").string());
}

TEST_F(Collection, MyLevelsAreAllOpenAndAPackUnlocksLevelByLevel)
{
    level(data / "levels" / "a.lev", "Mine A");
    level(data / "levels" / "b.lev", "Mine B");
    // It has the extension of a level but not the content. By name it sorts third, so index 2
    // below must not be open.
    std::ofstream(data / "levels" / "c.lev") << "not a level";
    level(data / "packs" / "p" / "one.lev", "One");
    level(data / "packs" / "p" / "two.lev", "Two");
    std::ofstream(data / "packs" / "p" / "series.txt") << "one.lev\ntwo.lev\n";
    find_collections();
    ASSERT_EQ(Collections.size(), 3u);
    show_collection(1);
    EXPECT_EQ(collection_level_open(0) + collection_level_open(1), 2);
    EXPECT_EQ(collection_level_open(2), 0) << "no level";
    show_collection(2);
    EXPECT_EQ(collection_level_open(0), 1);
    EXPECT_EQ(collection_level_open(1), 0);
    TLevelRecord before;
    // The record goes by the level's hash, which is read from Series, so show_collection(2) has to
    // come first. The second level then opens without the pack being loaded again.
    record_completion(Series[0].Info.Hash, "One", 700, 10, 0, &before);
    EXPECT_EQ(collection_level_open(1), 1) << "the first completed";
}

TEST_F(Collection, TheChoiceGivesBackTheSeriesPlayedUnlessALevelIsChosen)
{
    level(data / "levels" / "a.lev", "Mine A");
    // The series played is filled in by hand and no file stands behind it. Getting "Played" back
    // therefore means the entries were kept while My levels was shown, not read again.
    Series.assign(1, {"played.lev", "played.lev", 1, {"Played", 1}});
    find_collections();
    ASSERT_EQ(Collections.size(), 2u);
    show_collection(1);
    EXPECT_EQ(names(), std::vector<std::string>{"Mine A"});
    back_to_playing();
    EXPECT_EQ(names(), std::vector<std::string>{"Played"});
    EXPECT_EQ(Shown, Playing);
    show_collection(1);
    // play_shown makes the shown collection the one played, so the same back_to_playing now stays
    // on My levels.
    play_shown();
    back_to_playing();
    EXPECT_EQ(names(), std::vector<std::string>{"Mine A"}) << "chosen: played now";
    EXPECT_EQ(Playing, 1);
}

TEST_F(Collection, APacksFirstLevelThatCanBePlayed)
{
    const fs::path pack = data / "packs" / "p";
    fs::create_directories(pack);
    std::ofstream(pack / "bad.lev") << "no level";
    level(pack / "good.lev", "Good");
    std::ofstream(pack / "series.txt") << "bad.lev\ngood.lev\n";
    // The folder is given with a slash at its end, yet the name must come out as "p" and the
    // folder without the slash.
    EXPECT_EQ(first_pack_level((pack.string() + "/").c_str()), (pack / "good.lev").string());
    // bad.lev is passed over but keeps its place in the series, so good.lev is at index 1, not 0.
    EXPECT_EQ(SeriesLevel, 1);
    EXPECT_EQ(Collections[Playing].Name, "p");
    // Finding the collections again builds the list anew; Playing must still lead to the pack,
    // wherever it now stands.
    find_collections();
    EXPECT_EQ(Collections[Playing].Folder, pack.string()) << "still the one played";
    // With the list and both levels gone the folder is empty, and the answer is an empty string.
    fs::remove(pack / "series.txt");
    fs::remove(pack / "bad.lev");
    fs::remove(pack / "good.lev");
    EXPECT_EQ(first_pack_level(pack.c_str()), "") << "no level in it";
}

} // namespace
