// File search: the current directory, the program's directory, the data
// folder, in that order; and the assets loaded through it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "exit_catcher.h"
#include "level/globals.h"
#include "level/textures.h"
#include "shell/files.h"

namespace fs = std::filesystem;

namespace {

// A scratch tree: an empty current directory and an installed prefix whose
// program is prefix/games/vkgame; the test runs inside the current directory.
class FilesTest : public ::testing::Test {
protected:
    fs::path home, root, cwd, games, data;

    void SetUp() override
    {
        home = fs::current_path();
        root = fs::temp_directory_path() / ("vkfiles_" + std::to_string(getpid()));
        fs::remove_all(root);
        cwd = root / "cwd";
        games = root / "prefix" / "games";
        data = root / "prefix" / "share" / "games" / "vkgame";
        for (const fs::path &dir : {cwd, games, data}) fs::create_directories(dir);
        set_program_path((games / "vkgame").c_str());
        fs::current_path(cwd);
    }
    void TearDown() override
    {
        fs::current_path(home);
        set_program_path(nullptr);
        fs::remove_all(root);
    }
};

// Releases the images and the font datafile, which remove_textures keeps.
void release_assets()
{
    remove_textures();
    if (Dat) unload_datafile(Dat);
    Dat = nullptr;
}

// Writes a small file.
void touch(const fs::path &path)
{
    std::ofstream(path) << "x";
}

TEST_F(FilesTest, TheProgramsDirectoryAndTheDataFolderBesideItsPrefix)
{
    ASSERT_EQ(data_folders().size(), 2u);
    EXPECT_EQ(data_folders()[0], games.string());
    EXPECT_EQ(data_folders()[1], data.string());
    set_program_path(nullptr);
    fs::path exe = fs::canonical("/proc/self/exe");
    EXPECT_EQ(data_folders()[0], exe.parent_path().string());
    EXPECT_EQ(data_folders()[1], (exe.parent_path().parent_path() / "share/games/vkgame").string());
}

TEST_F(FilesTest, TheFirstPlaceThatHoldsTheFileWins)
{
    struct Case {
        bool InCwd, InGames, InData;
        std::string Want; // "" for the bare name
    };
    const Case cases[] = {
        {false, false, false, ""},    {true, false, false, ""},     {false, true, false, "games"},
        {false, false, true, "data"}, {false, true, true, "games"}, {true, true, true, ""},
        {true, false, true, ""},
    };
    int n = 0;
    for (const Case &c : cases) {
        std::string name = "Asset" + std::to_string(n++) + ".pcx";
        if (c.InCwd) touch(cwd / name);
        if (c.InGames) touch(games / name);
        if (c.InData) touch(data / name);
        std::string want = c.Want == "games"  ? (games / name).string()
                           : c.Want == "data" ? (data / name).string()
                                              : name;
        EXPECT_EQ(find_data_file(name.c_str()), want) << name;
    }
}

TEST_F(FilesTest, ADirectoryOfTheSameNameIsPassedOver)
{
    fs::create_directory(cwd / "level1.lev");
    touch(data / "level1.lev");
    EXPECT_EQ(find_data_file("level1.lev"), (data / "level1.lev").string());
}

TEST_F(FilesTest, AssetsInTheDataFolderLoadFromAnyDirectory)
{
    for (auto &f : fs::directory_iterator(home)) {
        std::string ext = f.path().extension();
        if (ext == ".pcx" || ext == ".dat") fs::copy_file(f.path(), data / f.path().filename());
    }
    reset_globals();
    Design = 1;
    int code;
    capture_stdout([] { load_textures(); }, &code);
    EXPECT_EQ(code, -1);
    EXPECT_NE(Texture[12].Bitmap, nullptr);
    release_assets();

    // A broken copy in the program's directory comes first and is named.
    std::ofstream(games / "Pipe1.pcx") << "not an image";
    reset_globals();
    Design = 1;
    std::string out = capture_stdout([] { load_textures(); }, &code);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(out, "Error!\n  - Cant load the file " + (games / "Pipe1.pcx").string() +
                       "!\nSorry abaout that...");
    release_assets();
}

} // namespace
