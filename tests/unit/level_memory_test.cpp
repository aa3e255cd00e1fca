// Level memory: what a level needs, worked out before anything is
// allocated, against the budget; a level over the budget ends both readers
// with a message that names its size.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/open.h"
#include "editor/picture.h"
#include "exit_catcher.h"
#include "level/globals.h"
#include "level/levelmemory.h"
#include "level/loadlevel.h"
#include "level_bytes.h"
#include "resets.h"

namespace {

// A 41-byte level file of w x h pixels with no objects.
std::string header_only_level(unsigned w, unsigned h)
{
    // The size is only a claim in the header, so a tiny file can ask for gigabytes; that is what
    // the budget has to catch.
    return write_scratch(level_bytes(w, h, 0, 0, {}, {}, {}, ""), "level_memory");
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
    // Textures and background are made in memory, so that a level within the budget loads without
    // any picture files.
    void SetUp() override
    {
        reset_all();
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
        // The 0 and the nulls take back the test's own budget and cgroup files, so that a later
        // test gets the machine's real figures again.
        set_level_memory_budget(0);
        set_cgroup_files(nullptr, nullptr);
        unload_level();
        release_picture();
        for (TTexture &t : Texture) destroy_bitmap(t.Bitmap);
        destroy_bitmap(LevelData.Background);
        for (const std::string &p : paths) remove(p.c_str());
        reset_all();
    }
    // Runs a reader on the file; returns its output, *code the exit code or -1.
    std::string read(const std::string &path, void (*reader)(const char *), int *code)
    {
        // Noted before the reader runs, so that the file is removed even when the reader ends with
        // an error. A path read twice is listed twice, and the second remove simply fails.
        paths.push_back(path);
        // A level loaded by an earlier call is let go first; the null checks after a refused load
        // rely on this too.
        unload_level();
        return capture_stdout([&] { reader(path.c_str()); }, code);
    }
    std::vector<std::string> paths;
};

TEST_F(LevelMemory, SizesCountThePicturesTheMaskAndTheArrays)
{
    const unsigned long long pixels = 65535ull * 32767;
    // A bitmap takes one byte a pixel, one pointer a row and the BITMAP record.
    EXPECT_EQ(bitmap_bytes(65535, 32767), pixels + 32767 * sizeof(void *) + sizeof(BITMAP));
    // Play adds the mask, at about one bit a pixel, and then exactly one TItemPos for each object.
    EXPECT_EQ(play_level_bytes(65535, 32767, 0),
              bitmap_bytes(65535, 32767) + (pixels + 17) / 8 + 30);
    EXPECT_EQ(play_level_bytes(320, 200, 100) - play_level_bytes(320, 200, 0),
              100 * sizeof(TItemPos));
    // The editor needs no mask but keeps room for 30 objects beyond those in the file, so 3
    // objects count as 33.
    EXPECT_EQ(editor_level_bytes(65535, 32767, 3),
              bitmap_bytes(65535, 32767) + 33 * sizeof(TItemPos));
}

TEST_F(LevelMemory, BudgetIsAtMostHalfOfThePhysicalMemory)
{
    // The cast comes before the multiplication, so that the product is worked out in 64 bits.
    unsigned long long physical =
        (unsigned long long)sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGE_SIZE);
    EXPECT_GT(level_memory_budget(), 0u);
    // At most, not equal: a cgroup limit below the physical memory lowers the budget further.
    EXPECT_LE(level_memory_budget(), physical / 2);
    set_level_memory_budget(12345);
    EXPECT_EQ(level_memory_budget(), 12345u);
    // The limit is inclusive: a level of exactly the budget fits, one byte more does not.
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
        // Megabytes are rounded up. With 8-byte pointers the picture takes a little over 2048 MB,
        // which reads 2049 in the editor; the mask adds about 256 MB, so play reads 2305.
        int megabytes;
    } cases[] = {
        {[](const char *p) { load_level(p); }, "Allokerar minne...", 2305},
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
    // The same level loads at exactly its own size as the budget and is refused at one byte less.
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

// A scratch tree of cgroup mounts: the process's cgroup file, mountinfo,
// and limit files under the mount points.
TEST_F(LevelMemory, TheLimitIsTheLowestOfTheProcesssOwnCgroupAndThoseAboveIt)
{
    namespace fs = std::filesystem;
    const fs::path t = fs::temp_directory_path() / ("vk_cgroups_" + std::to_string(getpid()));
    auto put = [&](const fs::path &file, const std::string &text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    };
    // This is 2^63 - 4096, which cgroup version 1 shows for a group without a limit. It is handled
    // as an ordinary number, so the last case gets it back unchanged.
    const std::string huge = "9223372036854771712\n";
    put(t / "v1/memory.limit_in_bytes", huge);
    // The limit of 300 MB sits on the parent `a`, while `a/b` has none: a process in /a/b is still
    // bound by it.
    put(t / "v1/a/memory.limit_in_bytes", "314572800\n");
    put(t / "v1/a/b/memory.limit_in_bytes", huge);
    put(t / "v1 box/memory.limit_in_bytes", "209715200\n");
    put(t / "v2/user.slice/memory.max", "1073741824\n");
    put(t / "v2/user.slice/x/memory.max", "max\n");
    // The lowest figure of all, but in a group beside the process's own path, so it must not
    // count.
    put(t / "v2/other/memory.max", "1000\n");
    const std::string v1 =
        "40 36 0:36 / " + (t / "v1").string() + " rw,relatime - cgroup cgroup rw,memory\n";
    // The mount's root is /docker/abc, so that cgroup path lies at the mount point itself and not
    // in a docker/abc folder below it. mountinfo writes a space as \040, which has to be turned
    // back to find "v1 box".
    const std::string v1_box = "41 36 0:36 /docker/abc " + (t / "v1\\040box").string() +
                               " rw - cgroup cgroup rw,nosuid,memory\n";
    const std::string v2 = "46 36 0:42 / " + (t / "v2").string() + " rw - cgroup2 cgroup2 rw\n";
    // Names the same folder as the memory mount, but for the cpu controller. The limit file there
    // must be ignored, and the result is ~0ull, no limit found.
    const std::string cpu = "37 36 0:33 / " + (t / "v1").string() + " rw - cgroup cgroup rw,cpu\n";
    const struct {
        const char *what;
        std::string cgroup, mounts;
        unsigned long long limit;
    } cases[] = {
        {"version 1, a limit above", "4:memory:/a/b\n1:cpu:/\n0::/\n", v1 + cpu, 314572800},
        {"version 1 in a container", "4:memory:/docker/abc\n", v1_box, 209715200},
        {"version 2, a limit above", "0::/user.slice/x\n", v2, 1073741824},
        {"both, the lowest", "0::/user.slice/x\n4:memory:/a/b\n", v2 + v1, 314572800},
        {"no memory controller", "1:cpu:/a\n", cpu, ~0ull},
        {"no limit on the way up", "4:memory:/\n", v1, 9223372036854771712ull},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The count goes up only in the second declaration, which runs after the first, so both
        // files of a case get the same number.
        const fs::path cgroup = t / ("cgroup" + std::to_string(n)),
                       mounts = t / ("mountinfo" + std::to_string(n++));
        put(cgroup, c.cgroup);
        put(mounts, c.mounts);
        set_cgroup_files(cgroup.c_str(), mounts.c_str());
        EXPECT_EQ(cgroup_memory_limit(), c.limit);
    }
    // A 300 MB cgroup on a larger machine: 150 MB for a level.
    set_cgroup_files((t / "cgroup0").c_str(), (t / "mountinfo0").c_str());
    EXPECT_EQ(level_memory_budget(), 314572800u / 2);
    fs::remove_all(t);
}

} // namespace
