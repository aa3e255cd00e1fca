// The level file's checkpoint section: written only when there are
// checkpoints, read back as written, and a damaged one named and left out.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "level/checkpoints.h"
#include "stderr_capture.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Reads `bytes` as what follows a level's items; gives back what stderr got.
std::string read_after_items(const Bytes &bytes)
{
    // The bytes go through a real stdio file. tmpfile() removes it on fclose, and without the
    // rewind the reader would start at the end and find nothing. "x.lev" is only the name the
    // messages carry.
    FILE *F = tmpfile();
    if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), F);
    rewind(F);
    const std::string said = stderr_of([&] { read_checkpoints(F, "x.lev"); });
    fclose(F);
    return said;
}

TEST(CheckpointFile, NoneWritesNothingAndSomeReadBackAsWritten)
{
    Checkpoints.clear();
    EXPECT_TRUE(checkpoint_bytes().empty()) << "a level without checkpoints keeps its bytes";
    // No bytes at all is a level without the section, so nothing is said; two bytes of the magic
    // already count as damage in the test below.
    EXPECT_EQ(read_after_items({}), "");
    EXPECT_TRUE(Checkpoints.empty());

    Checkpoints = {{300, 120}, {65535, 0}, {1024, 511}};
    const Bytes bytes = checkpoint_bytes();
    // After the magic come a two-byte length, high byte first, and four bytes for each checkpoint,
    // x before y. Three checkpoints give 12; x = 300 is 1 * 256 + 44, written 1, 44.
    const Bytes want = {'V', 'K', 'C', 'P', 0, 12, 1, 44, 0, 120, 255, 255, 0, 0, 4, 0, 1, 255};
    EXPECT_EQ(bytes, want);
    // Emptied so that the values checked below can only come from the bytes read.
    Checkpoints.clear();
    EXPECT_EQ(read_after_items(bytes), "");
    ASSERT_EQ(Checkpoints.size(), 3u);
    EXPECT_EQ(Checkpoints[1].x, 65535u);
    EXPECT_EQ(Checkpoints[2].y, 511u);
    Checkpoints.clear();
}

TEST(CheckpointFile, ADamagedSectionIsNamedAndLeftOut)
{
    const struct {
        const char *what;
        Bytes bytes;
        const char *why;
    } cases[] = {
        {"another magic", {'V', 'K', 'X', 'P', 0, 4, 0, 1, 0, 2}, "it does not begin with VKCP"},
        {"a short magic", {'V', 'K'}, "it does not begin with VKCP"},
        {"no length", {'V', 'K', 'C', 'P', 0}, "it ends in its length"},
        {"a length of no whole checkpoint",
         {'V', 'K', 'C', 'P', 0, 3, 0, 1, 0},
         "its length is no number of checkpoints"},
        {"a length past the file's end",
         {'V', 'K', 'C', 'P', 0, 8, 0, 1, 0, 2},
         "the file ends inside it"},
        {"bytes after it", {'V', 'K', 'C', 'P', 0, 4, 0, 1, 0, 2, 7}, "bytes follow it"},
        {"bytes after an empty one", {'V', 'K', 'C', 'P', 0, 0, 7}, "bytes follow it"},
    };
    for (const auto &c : cases) {
        // A checkpoint left in the list beforehand shows that a refused section also clears what
        // was there.
        Checkpoints = {{1, 1}};
        EXPECT_EQ(read_after_items(c.bytes),
                  std::string("x.lev: its checkpoint section is damaged (") + c.why +
                      "); it is played without checkpoints.\n")
            << c.what;
        EXPECT_TRUE(Checkpoints.empty()) << c.what;
    }
}

} // namespace
