// Level memory: what a level needs, worked out before anything is
// allocated, against the budget; a level over the budget ends both readers
// with a message that names its size.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "editor/open.h"
#include "editor/picture.h"
#include "exit_catcher.h"
#include "level/globals.h"
#include "level/levelmemory.h"
#include "level/loadlevel.h"

namespace {

// A 41-byte level file of w x h pixels with no objects.
std::string header_only_level(unsigned w, unsigned h)
{
    std::string path = "/tmp/vk_level_memory_" + std::to_string(getpid()) + "_" +
                       std::to_string(w) + "x" + std::to_string(h) + ".lev";
    std::string b = "VKL100";
    b.append(20, '\0');
    b += '\xAC';
    for (unsigned v : {w, h, 0u, 0u, 0u, 0u, 0u}) {
        b += char(v >> 8);
        b += char(v & 0xFF);
    }
    std::ofstream(path, std::ios::binary) << b;
    return path;
}

// The two readers, as the tests call them.
void play_reader(const char *path)
{
    load_level(path);
}

void editor_reader(const char *path)
{
    open_level(path);
}

class LevelMemory : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_globals();
        for (TTexture &t : Texture) {
            t.Bitmap = create_bitmap(16, 16);
            clear_to_color(t.Bitmap, 1);
            t.Width = t.Height = 16;
        }
        LevelData.Background = create_bitmap(320, 200);
        clear_to_color(LevelData.Background, 2);
    }
    void TearDown() override
    {
        set_level_memory_budget(0);
        unload_level();
        release_picture();
        for (TTexture &t : Texture) destroy_bitmap(t.Bitmap);
        destroy_bitmap(LevelData.Background);
        for (const std::string &p : paths) remove(p.c_str());
        reset_globals();
    }
    // Runs a reader on the file; returns its output, *code the exit code or -1.
    std::string read(const std::string &path, void (*reader)(const char *), int *code)
    {
        paths.push_back(path);
        unload_level();
        return capture_stdout([&] { reader(path.c_str()); }, code);
    }
    std::vector<std::string> paths;
};

TEST_F(LevelMemory, SizesCountThePicturesTheMaskAndTheArrays)
{
    const unsigned long long pixels = 65535ull * 32767;
    EXPECT_EQ(bitmap_bytes(65535, 32767), pixels + 32767 * sizeof(void *) + sizeof(BITMAP));
    EXPECT_EQ(play_level_bytes(65535, 32767, 0), 2 * bitmap_bytes(65535, 32767) + pixels + 40);
    EXPECT_EQ(play_level_bytes(320, 200, 100) - play_level_bytes(320, 200, 0),
              100 * sizeof(TItemPos));
    EXPECT_EQ(editor_level_bytes(65535, 32767, 3),
              bitmap_bytes(65535, 32767) + 33 * sizeof(TItemPos));
}

TEST_F(LevelMemory, BudgetIsAtMostHalfOfThePhysicalMemory)
{
    unsigned long long physical =
        (unsigned long long)sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGE_SIZE);
    EXPECT_GT(level_memory_budget(), 0u);
    EXPECT_LE(level_memory_budget(), physical / 2);
    set_level_memory_budget(12345);
    EXPECT_EQ(level_memory_budget(), 12345u);
    EXPECT_TRUE(level_fits_memory(12345));
    EXPECT_FALSE(level_fits_memory(12346));
}

TEST_F(LevelMemory, ALevelOverTheBudgetEndsBothReadersNamingItsSize)
{
    set_level_memory_budget(1ull << 30);
    std::string huge = header_only_level(65535, 32767);
    struct Case {
        void (*reader)(const char *);
        const char *step;
        int megabytes;
    } cases[] = {
        {[](const char *p) { load_level(p); }, "Allokerar minne...", 6145},
        {[](const char *p) { open_level(p); }, "Skapar bitmaps och allokerar minne", 2049}};
    for (const Case &c : cases) {
        int code;
        std::string out = read(huge, c.reader, &code);
        EXPECT_EQ(code, 1);
        EXPECT_TRUE(out.ends_with(std::string(c.step) +
                                  "\nError!\n  - The level of 65535 x 32767 pixels needs " +
                                  std::to_string(c.megabytes) +
                                  " MB of memory, more than the 1024 MB it may use!\n"
                                  "Sorry abaout that..."))
            << out;
        EXPECT_EQ(LevelData.LevelBitmap, nullptr) << "nothing is allocated first";
        EXPECT_EQ(LevelData.LevelMask, nullptr);
        EXPECT_EQ(LevelData.BlockPos, nullptr);
    }
}

TEST_F(LevelMemory, ALevelThatJustFitsIsLoaded)
{
    std::string small = header_only_level(640, 400);
    struct Case {
        unsigned long long budget;
        int code;
    } cases[] = {{play_level_bytes(640, 400, 0), -1}, {play_level_bytes(640, 400, 0) - 1, 1}};
    for (const Case &c : cases) {
        set_level_memory_budget(c.budget);
        int code;
        read(small, play_reader, &code);
        EXPECT_EQ(code, c.code) << "budget " << c.budget;
    }
    set_level_memory_budget(editor_level_bytes(640, 400, 0));
    int code;
    read(small, editor_reader, &code);
    EXPECT_EQ(code, -1);
}

} // namespace
