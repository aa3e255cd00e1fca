// The asset files that mkassets writes into the game folder: each one loads
// the way the game loads it and holds what the game relies on.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/midas.h"

namespace {

// One image file and the size it must have.
struct ImageCase {
    // A bare file name with its extension, so the tests find it only when the game folder is the
    // working directory.
    std::string Name;
    int Width;
    int Height;
};

// Every image the game loads, with its size.
std::vector<ImageCase> all_images()
{
    std::vector<ImageCase> images;
    // Topp1 sits among the blocks because it has their 16 x 16 size; the solidity check below also
    // treats it as one.
    for (const char *name : {"Block1", "Block2", "Block3", "Block4", "Block5", "Block6", "Topp1",
                             "Block7", "Block8", "Block9", "Block10", "Block11"})
        images.push_back({std::string(name) + ".pcx", 16, 16});
    images.push_back({"Pipe1.pcx", 32, 32});
    for (int i = 1; i <= 6; i++) images.push_back({"Player" + std::to_string(i) + ".pcx", 16, 24});
    // Seven kinds with two frames each, Enemy1_1.pcx to Enemy7_2.pcx, give 14 entries.
    for (int k = 1; k <= 7; k++)
        for (int f = 1; f <= 2; f++)
            images.push_back(
                {"Enemy" + std::to_string(k) + "_" + std::to_string(f) + ".pcx", 16, 16});
    for (int k = 1; k <= 3; k++)
        for (int f = 1; f <= 2; f++)
            images.push_back(
                {"Item" + std::to_string(k) + "_" + std::to_string(f) + ".pcx", 12, 12});
    images.push_back({"Backgr1.pcx", 320, 200});
    return images;
}

// Counts the pixels of a bitmap that are not colour 0.
int opaque_pixels(BITMAP *bmp)
{
    int count = 0;
    for (int y = 0; y < bmp->h; y++)
        for (int x = 0; x < bmp->w; x++) count += getpixel(bmp, x, y) != 0;
    return count;
}

// Tells whether b is a left-to-right mirror image of a.
bool mirrored(BITMAP *a, BITMAP *b)
{
    // Sizes come first, since the loop below uses a's width and height to address both bitmaps.
    if (a->w != b->w || a->h != b->h) return false;
    // Column x of a is held against column w - 1 - x of b: in a 16-pixel row, 0 against 15 and 15
    // against 0.
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++)
            if (getpixel(a, x, y) != getpixel(b, a->w - 1 - x, y)) return false;
    return true;
}

// Reads a whole file into memory.
std::vector<uint8_t> read_file(const std::string &name)
{
    // A file that cannot be opened gives an empty vector, so callers check the size before they
    // index into it.
    std::ifstream in(name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Reads a little-endian value of the given byte count at offset.
uint32_t le(const std::vector<uint8_t> &data, size_t offset, int bytes)
{
    uint32_t value = 0;
    // Goes from the highest byte down: the bytes 22 56 (hex) give 0x56, then 0x5622, which is
    // 22050. The caller must make sure that offset + bytes lies within the data, and more than
    // four bytes would not fit the result.
    for (int i = bytes - 1; i >= 0; i--) value = value << 8 | data[offset + size_t(i)];
    return value;
}

} // namespace

TEST(AssetFiles, EveryImageLoadsAsAn8BitBitmapOfItsSize)
{
    for (const ImageCase &image : all_images()) {
        SCOPED_TRACE(image.Name);
        PALETTE pal;
        BITMAP *bmp = load_bitmap(image.Name.c_str(), pal);
        // Must stop the test, because the lines below read through the pointer.
        ASSERT_NE(bmp, nullptr);
        EXPECT_EQ(bitmap_color_depth(bmp), 8);
        EXPECT_EQ(bmp->w, image.Width);
        EXPECT_EQ(bmp->h, image.Height);
        int opaque = opaque_pixels(bmp);
        int area = bmp->w * bmp->h;
        // The shares are compared by multiplying, which avoids rounding in integer division. A 16
        // x 16 block has 256 pixels and needs 192 that are not colour 0; a 16 x 24 player needs 96
        // of its 384.
        if (image.Name.starts_with("Backgr"))
            EXPECT_EQ(opaque, area) << "the backdrop uses colour 0";
        else if (image.Name.starts_with("Block") || image.Name.starts_with("Topp") ||
                 image.Name.starts_with("Pipe"))
            EXPECT_GE(opaque * 4, area * 3) << "a block should be mostly solid";
        else
            EXPECT_GE(opaque * 4, area) << "a figure should fill a good part of its box";
        destroy_bitmap(bmp);
    }
}

TEST(AssetFiles, TheDisplayPaletteHasBlackAndReadableTextColours)
{
    PALETTE pal;
    BITMAP *bmp = load_bitmap("Block1.pcx", pal);
    ASSERT_NE(bmp, nullptr);
    // Only the palette is wanted, and load_bitmap has already filled the caller's array.
    destroy_bitmap(bmp);
    EXPECT_EQ(pal[0].r + pal[0].g + pal[0].b, 0);
    for (int index : {100, 125, 240, 250}) {
        SCOPED_TRACE(index);
        // Allegro's palette components run from 0 to 63. An even grey of 30, 30, 30 reaches the
        // sum of 90 but fails the next check, which wants one strong component.
        EXPECT_GE(pal[index].r + pal[index].g + pal[index].b, 90) << "too dark to read on black";
        EXPECT_GE(std::max({pal[index].r, pal[index].g, pal[index].b}), 50);
    }
    PALETTE other;
    bmp = load_bitmap("Enemy3_1.pcx", other);
    ASSERT_NE(bmp, nullptr);
    destroy_bitmap(bmp);
    // An 8-bit picture stores palette indices, so it shows the right colours under Block1's
    // palette only if its own palette agrees entry by entry.
    for (int i = 0; i < 256; i++)
        EXPECT_TRUE(pal[i].r == other[i].r && pal[i].g == other[i].g && pal[i].b == other[i].b)
            << i;
}

TEST(AssetFiles, LeftFacingFramesMirrorTheRightFacingOnes)
{
    std::vector<std::pair<std::string, std::string>> pairs = {{"Player1.pcx", "Player3.pcx"},
                                                              {"Player2.pcx", "Player4.pcx"},
                                                              {"Player5.pcx", "Player6.pcx"}};
    for (int k = 1; k <= 7; k++)
        pairs.push_back(
            {"Enemy" + std::to_string(k) + "_1.pcx", "Enemy" + std::to_string(k) + "_2.pcx"});
    for (const auto &[first, second] : pairs) {
        SCOPED_TRACE(first + " / " + second);
        PALETTE pal;
        // Both loads fill the same palette, which is not used: the comparison is between colour
        // indices.
        BITMAP *a = load_bitmap(first.c_str(), pal);
        BITMAP *b = load_bitmap(second.c_str(), pal);
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(mirrored(a, b));
        destroy_bitmap(a);
        destroy_bitmap(b);
    }
}

TEST(AssetFiles, TheScoreFontPaintsInTheColourItIsGiven)
{
    DATAFILE *dat = load_datafile("pfont.dat");
    ASSERT_NE(dat, nullptr);
    ASSERT_EQ(dat[0].type, DAT_FONT);
    // The font belongs to the datafile and is valid only until unload_datafile.
    FONT *pfont = static_cast<FONT *>(dat[0].dat);
    EXPECT_GE(text_height(pfont), 7);
    BITMAP *bmp = create_bitmap(64, 16);
    clear_to_color(bmp, 0);
    // Background -1 leaves the pixels around the glyphs untouched, so they stay 0 and do not count
    // as another colour.
    textprintf_ex(bmp, pfont, 2, 2, 125, -1, "%i", 100);
    int painted = 0, other = 0;
    for (int y = 0; y < bmp->h; y++)
        for (int x = 0; x < bmp->w; x++) {
            int c = getpixel(bmp, x, y);
            painted += c == 125;
            other += c != 125 && c != 0;
        }
    EXPECT_GE(painted, 20);
    EXPECT_EQ(other, 0);
    EXPECT_GT(text_length(pfont, "Score: 0"), text_length(pfont, "0"))
        << "letters are in the font too";
    destroy_bitmap(bmp);
    unload_datafile(dat);
}

TEST(AssetFiles, TheEffectsAreShortMonoPcmWaves)
{
    for (const char *name : {"Snd1.wav", "Snd2.wav", "Snd3.wav", "Snd4.wav"}) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> data = read_file(name);
        ASSERT_GE(data.size(), 44u);
        EXPECT_EQ(std::string(data.begin(), data.begin() + 4), "RIFF");
        // With "fmt " as the first chunk and "data" at byte 36, the fixed offsets used here hold.
        EXPECT_EQ(std::string(data.begin() + 8, data.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(le(data, 20, 2), 1u) << "PCM";
        EXPECT_EQ(le(data, 22, 2), 1u) << "mono";
        EXPECT_EQ(le(data, 24, 4), 22050u);
        uint32_t bytes_per_second = le(data, 28, 4);
        EXPECT_EQ(std::string(data.begin() + 36, data.begin() + 40), "data");
        // Dividing by the byte rate works for any sample width: at 44100 bytes a second, 22050
        // bytes last 0.5 s.
        double seconds = double(le(data, 40, 4)) / bytes_per_second;
        EXPECT_GE(seconds, 0.1);
        EXPECT_LE(seconds, 0.5);
    }
}

TEST(AssetFiles, TheMusicIsAFourChannelModuleOfAtLeastThirtySeconds)
{
    std::vector<uint8_t> data = read_file("testmod.mod");
    ASSERT_GT(data.size(), 1084u);
    EXPECT_EQ(std::string(data.begin() + 1080, data.begin() + 1084), "M.K.");
    int positions = data[950];
    int patterns = 0;
    // Patterns are numbered from 0, so the highest number in the order list plus one is the count:
    // the orders 0, 1, 1, 3 give 4.
    for (int i = 0; i < positions; i++) patterns = std::max(patterns, data[952 + size_t(i)] + 1);
    EXPECT_GE(patterns, 4);
    // One pattern takes 64 rows x 4 channels x 4 bytes = 1024 bytes. The loop below relies on this
    // check to stay within the file.
    ASSERT_GE(data.size(), 1084u + size_t(patterns) * 1024);
    // Without speed changes, jumps or breaks every position lasts 64 rows at
    // the default 6 ticks of 1/50 s.
    for (size_t cell = 1084; cell < 1084u + size_t(patterns) * 1024; cell += 4) {
        // The low four bits of a cell's third byte hold the effect number.
        int effect = data[cell + 2] & 0x0f;
        ASSERT_TRUE(effect != 0x0b && effect != 0x0d && effect != 0x0f)
            << "effect at byte " << cell;
    }
    // A position lasts 64 * 6 / 50 = 7.68 s, so four positions (30.72 s) pass and three (23.04 s)
    // do not.
    EXPECT_GE(positions * 64 * 6 / 50.0, 30.0);

    MIDASforceDriver("nosound", "");
    MIDASstartup();
    ASSERT_EQ(MIDASinit(), 1);
    ASSERT_EQ(MIDASopenChannels(9), 1);
    MIDASmodule module = MIDASloadModule("testmod.mod");
    // Does not end the test on failure, so the library is still closed and the forced driver reset
    // below.
    EXPECT_NE(module, nullptr);
    if (module) MIDASfreeModule(module);
    MIDASclose();
    MIDASforceDriver(nullptr, nullptr);
}
