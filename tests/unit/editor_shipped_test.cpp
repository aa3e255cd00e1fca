// The editor refuses to save over the game's own levels: those of the
// installed data folder and those that the series of the program's own
// folder names, also through a link or another way of writing the path;
// the designer's levels beside them are the designer's.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "editor/shipped.h"
#include "exit_catcher.h"
#include "shell/files.h"

namespace fs = std::filesystem;

namespace {

// A game folder with its series (as the build's build/game/), an installed
// prefix, and a folder of the designer's; the test runs in the game folder.
class ShippedTest : public ::testing::Test {
protected:
    fs::path home, root, game, data, mine;

    void SetUp() override
    {
        home = fs::current_path();
        root = fs::temp_directory_path() / ("vkshipped_" + std::to_string(getpid()));
        fs::remove_all(root);
        game = root / "build" / "game";
        data = root / "build" / "share" / "games" / "vkgame";
        mine = root / "mine";
        for (const fs::path &dir : {game, data, mine, game / "sub"}) fs::create_directories(dir);
        std::ofstream(game / "series.txt")
            << "\xEF\xBB\xBF# the levels\nlevel1.lev\r\n\nsub/deep.lev\n";
        for (const char *f : {"level1.lev", "level2.lev", "sub/deep.lev"})
            std::ofstream(game / f) << "x";
        std::ofstream(data / "level3.lev") << "x";
        fs::create_symlink(game / "level1.lev", mine / "link.lev");
        set_program_path((game / "vkgame").c_str());
        fs::current_path(game);
    }
    void TearDown() override
    {
        fs::current_path(home);
        set_program_path(nullptr);
        fs::remove_all(root);
    }
};

TEST_F(ShippedTest, TheGamesLevelsAreRefusedAndTheDesignersAreNot)
{
    const struct {
        std::string file;
        bool shipped;
    } cases[] = {
        {"level1.lev", true},                    // `vkgame create` in the game folder
        {(game / "level1.lev").string(), true},  // the same by its whole path
        {"../game/./level1.lev", true},          // and by another way there
        {(mine / "link.lev").string(), true},    // a link to it
        {"sub/deep.lev", true},                  // a series line with a folder
        {(data / "level3.lev").string(), true},  // anything in the installed folder
        {(data / "new.lev").string(), true},     //   also a new one
        {"level2.lev", false},                   // in the folder, not in its series
        {"mine.lev", false},                     // a new level beside them
        {(mine / "level1.lev").string(), false}, // the same name elsewhere
        {"sub/level1.lev", false},               //   also below the game folder
    };
    for (const auto &c : cases)
        EXPECT_EQ(!shipped_folder(c.file.c_str()).empty(), c.shipped) << c.file;
}

TEST_F(ShippedTest, TheRefusalNamesTheCopyToMake)
{
    int code = 0;
    const std::string out = capture_stdout([] { refuse_shipped_level("level1.lev"); }, &code);
    EXPECT_EQ(code, 1);
    const std::string folder = fs::canonical(game).string();
    EXPECT_NE(out.find("level1.lev is one of the game's own levels (in " + folder + ")"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("cp " + folder + "/level1.lev my_level1.lev && vkgame create my_level1.lev"),
              std::string::npos)
        << out;
    capture_stdout([] { refuse_shipped_level("mine.lev"); }, &code);
    EXPECT_EQ(code, -1) << "a designer's level goes on";
}

} // namespace
