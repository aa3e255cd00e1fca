// Level files and level building: reader and writer, load_level on real
// memory bitmaps.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "exit_catcher.h"
#include "level/globals.h"
#include "level/levelbuild.h"
#include "level/levelfile.h"
#include "level/loadlevel.h"
#include "level_bytes.h"
#include "resets.h"
#include "save_scratch.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Rec = FileRec;

// A level file named "Hill Country" with the given header values and records.
Bytes level_bytes(unsigned w, unsigned h, unsigned px, unsigned py, const std::vector<Rec> &blocks,
                  const std::vector<Rec> &enemies = {}, const std::vector<Rec> &items = {})
{
    // The :: picks the shared writer, whose name this function hides. Pass the records as braced
    // lists: an argument of type std::vector<Rec> would bring the shared function back through the
    // namespace of FileRec and make the call ambiguous.
    return ::level_bytes(w, h, px, py, blocks, enemies, items, "Hill Country");
}

std::string write_temp(const Bytes &b)
{
    return write_scratch(b, "level_test");
}

Bytes read_file(const std::string &path)
{
    return read_bytes(path);
}

// Block kinds as plain 16 x 16 squares of colour k + 1; kind 1 has a
// transparent (colour 0) left half. The backdrop encodes its own coordinates.
class LevelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_all();
        for (int k = 0; k < 13; k++) {
            Texture[k].Bitmap = create_bitmap(16, 16);
            clear_to_color(Texture[k].Bitmap, k + 1);
            Texture[k].Width = Texture[k].Height = 16;
        }
        rectfill(Texture[1].Bitmap, 0, 0, 7, 15, 0);
        LevelData.Background = create_bitmap(320, 200);
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++)
                putpixel(LevelData.Background, x, y, backdrop_colour(x, y));
    }
    void TearDown() override
    {
        unload_level();
        for (auto &t : Texture) destroy_bitmap(t.Bitmap);
        destroy_bitmap(LevelData.Background);
        for (auto &p : paths) remove(p.c_str());
    }
    static int backdrop_colour(int x, int y) { return 1 + (x * 7 + y * 3) % 250; }

    // Loads the bytes; returns the printed text, *code the exit code or -1.
    std::string load(const Bytes &b, int *code = nullptr)
    {
        // The path is listed before the load, so TearDown removes the file however the load ends,
        // and tests can find it in paths.back().
        paths.push_back(write_temp(b));
        return capture_stdout([&] { load_level(paths.back().c_str()); }, code);
    }
    // The cells run row by row. In a level 64 wide, the pixel (63, 47) is cell 47 * 64 + 63 =
    // 3071, the last of 64 * 48.
    int mask_at(unsigned x, unsigned y) { return mask_cell(y * LevelData.Length + x); }

    std::vector<std::string> paths;
};

TEST_F(LevelTest, HeaderRecordsAndProgressLines)
{
    Bytes b = level_bytes(640, 240, 30, 60, {{0, 0, 200, 0, 0, 0, 0}, {6, 16, 200, 1, 2, 3, 4}},
                          {{3, 100, 150, 80, 0, 160, 0}}, {{2, 50, 120, 0, 0, 0, 0}});
    std::string out = load(b);
    EXPECT_EQ(out, "Loading level: " + paths.back() +
                       "\nIdent: 172\nLength: 640\nHeight: 240\nBlockCount: 2\nEnemyCount: 1\n"
                       "ItemCount: 1\nPlayer.x: 30\nPlayer.y: 60\nAllokerar minne...\n"
                       "Laddar koordinater till block\n..\nLaddar koordinater till fiender\n.\n"
                       "Laddar koordinater till saker\n.\nSkapar LevelMask...\nKlart!\n");
    EXPECT_STREQ(LevelData.Name, "Hill Country");
    EXPECT_EQ(Player.StartX, 30u);
    EXPECT_EQ(Player.StartY, 60u);
    // The second block is checked because its seven values are nonzero and differ from one
    // another, so swapped fields would show.
    const TItemPos &blk = LevelData.BlockPos[1];
    EXPECT_EQ(
        (std::vector<int>{blk.ident, blk.x, blk.y, blk.Stop1x, blk.Stop1y, blk.Stop2x, blk.Stop2y}),
        (std::vector<int>{6, 16, 200, 1, 2, 3, 4}));
    // Besides the record's own values, the loader sets an enemy's start to its position and gives
    // it xdec 1, xinc 0, WalkDelay 3 and Visible 1. The file holds none of these.
    const TItemPos &e = LevelData.EnemyPos[0];
    EXPECT_EQ((std::vector<int>{e.ident, e.x, e.y, e.StartX, e.StartY, e.xdec, e.xinc, e.WalkDelay,
                                e.Visible, e.Stop1x, e.Stop2x}),
              (std::vector<int>{3, 100, 150, 100, 150, 1, 0, 3, 1, 80, 160}));
    EXPECT_EQ(LevelData.ItemPos[0].Visible, 1);
    EXPECT_EQ(LevelData.ItemPos[0].ident, 2);
    // Unlike enemies and items, blocks are loaded without the Visible mark.
    EXPECT_EQ(LevelData.BlockPos[0].Visible, 0);
}

TEST_F(LevelTest, OutOfRangeKindsAreSkippedWholeAndLaterRecordsStayAligned)
{
    // 13, 7 and 3 are the first kinds out of range for blocks, enemies and items. The filler
    // values of the skipped records are nonzero, so any that were stored by mistake would show.
    Bytes b =
        level_bytes(320, 200, 0, 0,
                    {{0, 10, 20, 0, 0, 0, 0}, {13, 99, 99, 9, 9, 9, 9}, {2, 30, 40, 5, 6, 7, 8}},
                    {{7, 1, 1, 1, 1, 1, 1}, {6, 70, 80, 0, 0, 0, 0}},
                    {{3, 2, 2, 2, 2, 2, 2}, {0, 5, 5, 0, 0, 0, 0}});
    std::string out = load(b);
    // A dot stands for a record that was taken: two of the three blocks, one of the two enemies
    // and one of the two items.
    EXPECT_NE(out.find("block\n..\n"), std::string::npos);
    EXPECT_NE(out.find("fiender\n.\n"), std::string::npos);
    EXPECT_NE(out.find("saker\n.\n"), std::string::npos);
    // A skipped record keeps its place in the array as an empty slot, so the third record of the
    // file is still BlockPos[2]. Its 13 bytes must be read all the same, or the next record would
    // start in the middle of this one.
    const TItemPos zero{};
    EXPECT_EQ(memcmp(&LevelData.BlockPos[1], &zero, sizeof zero), 0);
    EXPECT_EQ(LevelData.BlockPos[2].x, 30);
    EXPECT_EQ(LevelData.BlockPos[2].Stop2y, 8);
    EXPECT_EQ(LevelData.EnemyPos[0].Visible, 0);
    EXPECT_EQ(LevelData.EnemyPos[1].x, 70);
    EXPECT_EQ(LevelData.ItemPos[0].Visible, 0);
    EXPECT_EQ(LevelData.ItemPos[1].x, 5);
}

TEST_F(LevelTest, BadFilesEndWithTheirMessage)
{
    // The good file has 41 + 2 * 13 = 67 bytes. The cuts fall after the 6 bytes of the magic,
    // after the name at 26, one byte before the header's end at 40, and 5 bytes into the second
    // record at 59.
    Bytes good = level_bytes(320, 200, 0, 0, {{0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0}});
    struct Case {
        const char *what;
        Bytes bytes;
        const char *message;
    } cases[] = {
        {"wrong magic", Bytes{'V', 'K', 'L', '2', '0', '0', 0}, "Wrong filetype!"},
        {"magic broken by a newline", Bytes{'V', 'K', '\n', 'L', '1', '0', '0'}, "Wrong filetype!"},
        {"shorter than the magic", Bytes{'V', 'K', 'L'}, "Wrong filetype!"},
        {"empty", Bytes{}, "Wrong filetype!"},
        {"ends in the name", Bytes(good.begin(), good.begin() + 6),
         "The level file ends too early!"},
        {"ends before the ident", Bytes(good.begin(), good.begin() + 26),
         "The level file ends too early!"},
        {"ends in the header", Bytes(good.begin(), good.begin() + 40),
         "The level file ends too early!"},
        {"ends in a record", Bytes(good.begin(), good.begin() + 41 + 13 + 5),
         "The level file is shorter than its object counts say!"},
        {"no width", level_bytes(0, 200, 0, 0, {}), "The level has no width or height!"},
        {"no height", level_bytes(320, 0, 0, 0, {}), "The level has no width or height!"},
    };
    for (const Case &c : cases) {
        int code;
        std::string out = load(c.bytes, &code);
        EXPECT_EQ(code, 1) << c.what;
        std::string tail = std::string("Error!\n  - ") + c.message + "\nSorry abaout that...";
        EXPECT_TRUE(out.size() >= tail.size() &&
                    out.compare(out.size() - tail.size(), tail.size(), tail) == 0)
            << c.what << ": " << out;
        // A load that failed late may have left a part of the level behind, so it is cleared
        // before the next case.
        unload_level();
    }
    int code;
    std::string out = capture_stdout([] { load_level("/nonexistent/level.lev"); }, &code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("Error opening file!"), std::string::npos);
}

TEST_F(LevelTest, AcceptsAnySeventhByteAndTheSmallestLevel)
{
    Bytes b = level_bytes(1, 1, 0, 0, {});
    // The magic is the first six bytes. This one is already the first letter of the name, so it
    // must not be checked.
    b[6] = 'Z';
    int code;
    load(b, &code);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(LevelData.Length, 1u);
    EXPECT_EQ(mask_at(0, 0), 0);
}

TEST_F(LevelTest, BackdropTilesAcrossTheLevel)
{
    // The widths are exactly one backdrop of 320, two and a half of them, and less than one, so
    // both a cut last tile and a cut first tile are covered.
    for (unsigned width : {320u, 800u, 200u}) {
        load(level_bytes(width, 230, 0, 0, {}));
        BITMAP *bg = LevelData.LevelBitmap; // no blocks: the backdrop alone
        int wrong = 0;
        for (unsigned y = 0; y < 230; y++)
            for (unsigned x = 0; x < width; x++) {
                // The level starts at row 10 of the backdrop, so its 200 rows last for 190. The
                // rows from 190 on keep colour 0, and a height of 230 leaves 40 of them to check.
                int want = y < 190 ? backdrop_colour(x % 320, y + 10) : 0;
                // Wrong pixels are counted and checked once, as a check for each would print up to
                // 184,000 failures.
                wrong += getpixel(bg, x, y) != want;
            }
        EXPECT_EQ(wrong, 0) << "width " << width;
        unload_level();
    }
}

TEST_F(LevelTest, MaskFollowsTheDrawnPixels)
{
    // Kind 1 is transparent on its left half; a kind-0 block overlaps it from
    // the left; a block at the bottom right is clipped by the level's edges.
    load(level_bytes(64, 48, 0, 0,
                     {{1, 20, 10, 0, 0, 0, 0}, {0, 12, 10, 0, 0, 0, 0}, {2, 56, 40, 0, 0, 0, 0}}));
    std::vector<std::pair<int, int>> solid_rows;
    for (unsigned x = 0; x < 64; x++) {
        // The kind-1 block at x 20 is solid from 28 to 35, and the kind-0 block at x 12 fills 12
        // to 27, which covers the transparent half. Together they are solid from 12 to 35.
        int want = (x >= 12 && x < 28) || (x >= 28 && x < 36);
        EXPECT_EQ(mask_at(x, 12), want) << "column " << x;
    }
    // Both blocks stand at y 10 and are 16 high, so rows 10 to 25 are solid and rows 9 and 26 are
    // not.
    EXPECT_EQ(mask_at(26, 9), 0);
    EXPECT_EQ(mask_at(26, 25), 1);
    EXPECT_EQ(mask_at(26, 26), 0);
    EXPECT_EQ(mask_at(63, 47), 1);
    EXPECT_EQ(mask_at(55, 47), 0);
    EXPECT_EQ(getpixel(LevelData.LevelBitmap, 63, 47), 3);
    int total = 0;
    for (unsigned i = 0; i < 64 * 48; i++) total += mask_cell(i);
    // The full kind-0 square gives 256 cells, the solid half of kind 1 gives 128, and the block at
    // (56, 40) keeps 8 x 8 = 64 inside the level: 448 in all. A cell set outside the blocks would
    // raise the sum.
    EXPECT_EQ(total, 16 * 16 + 8 * 16 + 8 * 8);
    // The mask has ten cells past the last pixel, and they must read as empty.
    for (unsigned i = 64 * 48; i < 64 * 48 + 10; i++) EXPECT_EQ(mask_cell(i), 0);
}

TEST_F(LevelTest, EmptySectionsStillHaveArrays)
{
    std::string out = load(level_bytes(320, 200, 5, 6, {}));
    EXPECT_NE(
        out.find(
            "block\n\nLaddar koordinater till fiender\n\nLaddar koordinater till saker\n\nSkapar"),
        std::string::npos);
    // With counts of 0 the arrays are still allocated, so code that takes their address needs no
    // case for a level without objects.
    EXPECT_NE(LevelData.BlockPos, nullptr);
    EXPECT_NE(LevelData.EnemyPos, nullptr);
    EXPECT_NE(LevelData.ItemPos, nullptr);
}

TEST_F(LevelTest, UnloadEmptiesTheLevel)
{
    load(level_bytes(320, 200, 0, 0, {{0, 0, 0, 0, 0, 0, 0}}));
    unload_level();
    EXPECT_EQ(LevelData.LevelBitmap, nullptr);
    EXPECT_EQ(LevelData.LevelMask, nullptr);
    EXPECT_EQ(LevelData.BlockCount, 0u);
    EXPECT_EQ(LevelData.Length, 0u);
    // An unloaded level has a name of 19 characters, which with the closing zero fills the 20
    // bytes of the name.
    EXPECT_EQ(strlen(LevelData.Name), 19u);
}

// ---- Writer ----

class SaveTest : public LevelTest {};

TEST_F(SaveTest, NewLevelIsTheFortyOneByteFile)
{
    LevelData.Length = 320;
    LevelData.Height = 200;
    strcpy(LevelData.Name, "Test Level 6");
    LevelData.ident = 172;
    TItemPos none[10] = {};
    LevelData.BlockPos = LevelData.EnemyPos = LevelData.ItemPos = none;
    // The file starts out empty, so the save replaces an existing file here and does not make a
    // new one.
    std::string path = write_temp({});
    paths.push_back(path);
    save_level(path.c_str());
    // The records are on this test's stack, and unload_level in TearDown must not find them.
    LevelData.BlockPos = LevelData.EnemyPos = LevelData.ItemPos = nullptr;
    // Six bytes of magic, the name filled up with zeros to 20, one byte of ident, then seven words
    // with the high byte first: 320 is 1, 64 since 1 * 256 + 64 = 320.
    Bytes want = {'V', 'K', 'L', '1', '0', '0', 'T', 'e', 's', 't', ' ', 'L', 'e', 'v',
                  'e', 'l', ' ', '6', 0,   0,   0,   0,   0,   0,   0,   0,   172, 1,
                  64,  0,   200, 0,   0,   0,   0,   0,   0,   0,   0,   0,   0};
    EXPECT_EQ(read_file(path), want);
    EXPECT_EQ(files_beside(path), std::vector<std::string>{}) << "no temporary file is left";
}

TEST_F(SaveTest, RoundTripKeepsEveryRecordAndWrapsToSixteenBits)
{
    auto pos = [](int ident, int x, int y, int s1x = 0, int s1y = 0, int s2x = 0, int s2y = 0) {
        TItemPos p{};
        p.ident = ident, p.x = x, p.y = y;
        p.Stop1x = s1x, p.Stop1y = s1y, p.Stop2x = s2x, p.Stop2y = s2y;
        return p;
    };
    // The values test the cut to 16 bits: -1 is written as 65535 and 65536 + 7 as 7. The kinds 12,
    // 6 and 2 are the highest of their sections.
    TItemPos blocks[2] = {pos(12, -1, 65535, 1, 2, 3, 4), pos(7, 300, 180)};
    TItemPos enemies[1] = {pos(6, 40, 50, 10, 11, 90, 12)};
    TItemPos items[1] = {pos(2, 65536 + 7, 8)};
    LevelData.Length = 65535;
    LevelData.Height = 300;
    strcpy(LevelData.Name, "Other Name");
    LevelData.ident = 99;
    LevelData.BlockCount = 2;
    LevelData.EnemyCount = LevelData.ItemCount = 1;
    LevelData.BlockPos = blocks;
    LevelData.EnemyPos = enemies;
    LevelData.ItemPos = items;
    // The file takes the player's current position, not StartX and StartY, which stay unset here.
    Player.x = 17;
    Player.y = 19;
    std::string path = write_temp({});
    paths.push_back(path);
    save_level(path.c_str());
    LevelData.BlockPos = LevelData.EnemyPos = LevelData.ItemPos = nullptr;
    EXPECT_EQ(read_file(path).size(), 41u + 13 * 4);

    FILE *F = fopen(path.c_str(), "rb");
    // The file is read front to back through one stream, so the calls must keep the file's order:
    // magic, name and ident, seven words, then the records.
    ASSERT_TRUE(read_magic(F));
    read_name_ident(F);
    EXPECT_STREQ(LevelData.Name, "Other Name");
    EXPECT_EQ(LevelData.ident, 99);
    std::vector<unsigned> header;
    for (int i = 0; i < 7; i++) header.push_back(read_word(F));
    EXPECT_EQ(header, (std::vector<unsigned>{65535, 300, 2, 1, 1, 17, 19}));
    std::vector<std::vector<int>> got;
    // One limit for each record in the file's order: two blocks, an enemy and an item. A kind at
    // or above its limit would be skipped.
    int kinds[4] = {13, 13, 7, 3};
    for (int i = 0; i < 4; i++) {
        TItemPos r{};
        EXPECT_TRUE(read_record(F, kinds[i], &r));
        got.push_back({r.ident, r.x, r.y, r.Stop1x, r.Stop1y, r.Stop2x, r.Stop2y});
    }
    // Nothing may follow the last record.
    EXPECT_EQ(fgetc(F), EOF);
    fclose(F);
    EXPECT_EQ(got, (std::vector<std::vector<int>>{{12, 65535, 65535, 1, 2, 3, 4},
                                                  {7, 300, 180, 0, 0, 0, 0},
                                                  {6, 40, 50, 10, 11, 90, 12},
                                                  {2, 7, 8, 0, 0, 0, 0}}));
}

TEST_F(SaveTest, ReplacedFileKeepsItsPermissions)
{
    std::string path = write_temp(level_bytes(320, 200, 0, 0, {}));
    paths.push_back(path);
    // The save puts a new file in the old one's place, so the mode must be carried over and would
    // otherwise be that of a fresh file.
    chmod(path.c_str(), 0640);
    LevelData.Length = 320;
    LevelData.Height = 200;
    TItemPos none[10] = {};
    LevelData.BlockPos = LevelData.EnemyPos = LevelData.ItemPos = none;
    save_level(path.c_str());
    // The pointers are cleared before the ASSERT below, which leaves the test at once if it fails.
    LevelData.BlockPos = LevelData.EnemyPos = LevelData.ItemPos = nullptr;
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

} // namespace
