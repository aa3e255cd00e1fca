// Both level readers open only regular files: a FIFO, a device or a
// directory given as the level ends with the reader's open-failure message
// at once, without waiting for a writer that never comes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "editor/open.h"
#include "exit_catcher.h"
#include "level/globals.h"
#include "level/loadlevel.h"
#include "resets.h"

namespace {

namespace fs = std::filesystem;

class LevelNotAFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_all();
        dir = fs::temp_directory_path() / ("vk_not_a_file_" + std::to_string(getpid()));
        fs::create_directories(dir / "folder.lev");
        ASSERT_EQ(mkfifo((dir / "fifo.lev").c_str(), 0600), 0);
    }
    void TearDown() override
    {
        unload_level();
        fs::remove_all(dir);
        reset_all();
    }
    fs::path dir;
};

TEST_F(LevelNotAFile, EndsWithTheOpenFailureMessageInBothReaders)
{
    for (std::string path :
         {(dir / "fifo.lev").string(), std::string("/dev/null"), (dir / "folder.lev").string()}) {
        int code;
        std::string out = capture_stdout([&] { load_level(path.c_str()); }, &code);
        EXPECT_EQ(code, 1) << path;
        EXPECT_EQ(out, "Loading level: " + path +
                           "\nError!\n  - Error opening file!\nSorry abaout that...");
        out = capture_stdout([&] { open_level(path.c_str()); }, &code);
        EXPECT_EQ(code, 1) << path;
        EXPECT_TRUE(out.ends_with("\nError!\n  - Cant open file!\nSorry abaout that...")) << out;
    }
}

} // namespace
