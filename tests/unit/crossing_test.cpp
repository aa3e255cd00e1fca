// The crossing check on small levels: a flat way, a step to jump, a wall
// nobody passes; the search sliced as the editor runs it comes to the same
// crossing and leaves the play state as it was between slices; the files a
// check of a pack looks at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/check.h"
#include "game/crossing.h"
#include "game/demo.h"
#include "play/stats.h"
#include "play_fixture.h"

namespace fs = std::filesystem;

namespace {

class Crossing : public PlayWorld {
protected:
    // A 640 x 200 level with ground along its bottom rows and the given
    // obstacles; the player stands on the ground at its left end.
    void level(std::vector<SolidRect> solids)
    {
        solids.push_back({0, 184, 640, 16});
        make_level(640, 200, solids);
        put_player(8, 184 - 24);
    }
    // The play state a search must leave as it found it: all that a demo
    // checks, and the game time.
    std::vector<uint8_t> state() const
    {
        std::vector<uint8_t> bytes = play_state_bytes();
        bytes.push_back(static_cast<uint8_t>(LevelFrames));
        return bytes;
    }
};

TEST_F(Crossing, FindsTheWayOrTheFurthestPlace)
{
    const struct {
        const char *name;
        std::vector<SolidRect> solids;
        bool crossed, jumps;
    } cases[] = {
        {"flat", {}, true, false},
        {"a step to jump", {{300, 164, 32, 20}}, true, true},
        {"a wall to the top", {{300, 0, 32, 184}}, false, false},
    };
    for (const auto &c : cases) {
        level(c.solids);
        const std::vector<uint8_t> before = state();
        const CrossingCheck check = check_crossing(20);
        EXPECT_EQ(state(), before) << c.name;
        EXPECT_EQ(check.crossed, c.crossed) << c.name;
        if (check.crossed) {
            ASSERT_FALSE(check.route.empty()) << c.name;
            EXPECT_EQ(check.frames, static_cast<int>(check.route.size())) << c.name;
            EXPECT_EQ(check.route.back().x, 640 - 16) << c.name << ": ends at the right end";
            // Walking right on flat ground forgives any hand.
            if (!c.jumps) { EXPECT_EQ(check.fair, 1.0) << c.name; }
            EXPECT_GT(check.fair, 0.0) << c.name;
            long highest = 160;
            for (const CrossingSpot &s : check.route) highest = std::min(highest, s.y);
            EXPECT_EQ(highest < 160 - 20, c.jumps) << c.name << ": up to row " << highest;
            EXPECT_NE(crossing_line("x.lev", check).find("x.lev: crossed in "), std::string::npos);
        } else {
            // Stopped against the wall's left side, on the ground.
            EXPECT_GE(check.furthest.x, 300 - 16 - CrossingHold) << c.name;
            EXPECT_LE(check.furthest.x, 300 - 16) << c.name;
            EXPECT_NE(crossing_line("x.lev", check).find("x.lev: no crossing found; furthest at ("),
                      std::string::npos);
        }
    }
}

TEST_F(Crossing, ASlicedSearchFindsTheSameCrossing)
{
    level({{300, 164, 32, 20}, {420, 144, 32, 40}});
    CrossingSearch whole;
    while (!whole.step(1000)) {}
    ASSERT_TRUE(whole.found());
    const std::vector<uint8_t> before = state();
    CrossingSearch sliced;
    int slices = 0;
    while (!sliced.step(3)) {
        slices++;
        ASSERT_EQ(state(), before) << "after slice " << slices;
    }
    EXPECT_GT(slices, 1);
    EXPECT_EQ(state(), before);
    ASSERT_TRUE(sliced.found());
    ASSERT_EQ(sliced.script().size(), whole.script().size());
    for (size_t i = 0; i < whole.script().size(); i++) {
        EXPECT_EQ(sliced.script()[i].dir, whole.script()[i].dir) << i;
        EXPECT_EQ(sliced.script()[i].jump, whole.script()[i].jump) << i;
    }
}

// A search for another goal, as the sweeps of the items make them: an item
// on a ledge reached without care for enemies, the state then taken from
// the goal and searched on from there to the right end.
TEST_F(Crossing, AnotherGoalAndASearchOnFromIt)
{
    const std::vector<SolidRect> solids = {{0, 184, 640, 16}, {200, 150, 48, 34}};
    make_level(640, 200, solids, 0, 1);
    put_player(8, 160);
    put_item(0, 0, 218, 120);
    const FreeSpaceMap to_item(224, 126);
    SearchGoal goal;
    goal.reached = [] { return LevelData.ItemPos[0].Visible == 0; };
    goal.left = [&] { return to_item.from_player(); };
    goal.careful = false;
    goal.budget = 20000;
    CrossingSearch item(goal);
    while (!item.step(100)) {}
    ASSERT_TRUE(item.found());
    EXPECT_EQ(LevelData.ItemPos[0].Visible, 1) << "the state is left as it was";
    item.restore_end();
    EXPECT_EQ(LevelData.ItemPos[0].Visible, 0) << "the state at the goal";
    EXPECT_GT(Player.Score, 0u);
    CrossingSearch on;
    while (!on.step(100)) {}
    ASSERT_TRUE(on.found());
    on.restore_end();
    EXPECT_EQ(player_lx(), 640 - 16);
}

TEST(CheckFiles, AFileAPackWithItsSeriesAndAFolderOfLevels)
{
    const fs::path root = fs::temp_directory_path() / ("vkcheck_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "pack" / "more");
    fs::create_directories(root / "loose");
    std::ofstream(root / "pack" / "series.txt") << "\xEF\xBB\xBF# mine\nb.lev\r\n\nmore/a.lev\n";
    for (const char *f : {"loose/b.lev", "loose/a.lev", "loose/notes.txt"})
        std::ofstream(root / f) << "x";
    const std::string pack = (root / "pack").string(), loose = (root / "loose").string();
    EXPECT_EQ(check_files("one.lev"), std::vector<std::string>{"one.lev"});
    EXPECT_EQ(check_files(pack), (std::vector<std::string>{pack + "/b.lev", pack + "/more/a.lev"}));
    EXPECT_EQ(check_files(loose), (std::vector<std::string>{loose + "/a.lev", loose + "/b.lev"}));
    fs::remove_all(root);
}

} // namespace
