// Editor start: opening a level file, making a new level, the editor screen.
#include <gtest/gtest.h>

#include "editor/open.h"
#include "editor/state.h"
#include "editor_fixture.h"
#include "exit_catcher.h"

namespace {

// Checks the two ways a level comes into the editor, create_level for an empty one and open_level
// for a file, and the screen that prepare_screen then sets up. The calls run under capture_stdout,
// which also hands back the exit code where a file is refused. What they leave behind is read from
// the shared globals LevelData, Player and Canvas. Test files come from write_level_file: size,
// player start, then block, enemy and item records, each a kind, a position and four stop values.
class EditorOpen : public EditorWorld {};

TEST_F(EditorOpen, NewLevelIsEmpty320By200WithRoomForTenOfEach)
{
    Player.x = 0;
    std::string out = capture_stdout([] {
        create_level();
        prepare_screen();
    });
    EXPECT_EQ(out, "Skapar ny fil\nSkapar bitmap och allokerar minne\nNollst\xC3\xA4ller minne\n"
                   "Start...\n");
    EXPECT_EQ(LevelData.Length, 320u);
    EXPECT_EQ(LevelData.Height, 200u);
    EXPECT_EQ(LevelData.BlockCount + LevelData.EnemyCount + LevelData.ItemCount, 0u);
    ASSERT_NE(LevelData.LevelBitmap, nullptr);
    EXPECT_EQ(LevelData.LevelBitmap->w, 320);
    EXPECT_EQ(LevelData.LevelBitmap->h, 200);
    EXPECT_EQ(count_colour(LevelData.LevelBitmap, 0, 0, 320, 200, 0), 320 * 200);
    // The counts are zero, so these ten records are all spare room. Placing writes into the record
    // at the count before the array is resized, so the room must be there and zeroed from the
    // start.
    for (TItemPos *pos : {LevelData.BlockPos, LevelData.EnemyPos, LevelData.ItemPos})
        for (int i = 0; i < 10; i++) EXPECT_EQ(pos[i].ident + pos[i].x + pos[i].Stop2y, 0);
    EXPECT_EQ(Player.x, 0u);
    EXPECT_EQ(Player.y, 0u);
}

TEST_F(EditorOpen, ScreenShowsToolBarLineAndTopLeftOfTheLevel)
{
    new_level();
    rectfill(LevelData.LevelBitmap, 0, 0, 319, 199, 7);
    // The view has 190 rows, Canvas rows 10 to 199, so level row 190 is the first one out of
    // sight. A copy that started too low would bring this pixel in and spoil the count of colour
    // 7.
    putpixel(LevelData.LevelBitmap, 0, 190, 9);
    // Leftover scroll values, which prepare_screen must reset. With xoff still 5 the view would
    // run past column 319 of the level.
    LevelData.xoff = 5;
    LevelData.xinc = 1;
    LevelData.ydec = 1;
    clear(Canvas);
    // prepare_screen makes these three bitmaps anew, so the present ones are freed first. The
    // pointers dangle until that call.
    for (BITMAP *b : {PlayerStartBitmap, EnemyStop1Bitmap, EnemyStop2Bitmap}) destroy_bitmap(b);
    capture_stdout([] { prepare_screen(); });
    // The tool bar text is 34 cells of 8 pixels, 272 columns; the remaining 48 up to column 320
    // must hold none of its colour.
    EXPECT_GT(count_colour(Canvas, 0, 0, 8 * 34, 8, 250), 100);
    EXPECT_EQ(count_colour(Canvas, 8 * 34, 0, 48, 8, 250), 0);
    EXPECT_EQ(count_colour(Canvas, 0, 9, 320, 1, 100), 320);
    EXPECT_EQ(count_colour(Canvas, 0, 10, 320, 190, 7), 320 * 190);
    EXPECT_EQ(LevelData.xoff + LevelData.yoff, 0u);
    EXPECT_EQ(LevelData.xinc + LevelData.xdec + LevelData.yinc + LevelData.ydec, 0);
    EXPECT_EQ(PlayerStartBitmap->w, 16);
    EXPECT_EQ(PlayerStartBitmap->h, 8);
    EXPECT_EQ(EnemyStop1Bitmap->w, 40);
    EXPECT_EQ(EnemyStop2Bitmap->w, 40);
    EXPECT_GT(count_colour(EnemyStop2Bitmap, 0, 0, 40, 8, 125), 10);
    EXPECT_EQ(count_colour(EnemyStop2Bitmap, 0, 0, 40, 8, 125) +
                  count_colour(EnemyStop2Bitmap, 0, 0, 40, 8, 0),
              320);
}

TEST_F(EditorOpen, ExistingLevelIsReadDrawnAndMarked)
{
    // Kind 13, 7 and 3 records are out of range: kept as read, not drawn.
    std::string path = write_level_file(
        400, 250, 40, 30,
        {{2, 10, 20, 1, 2, 3, 4}, {13, 5, 5, 5, 5, 5, 5}, {12, 36, 28, 0, 0, 0, 0}},
        {{7, 1, 1, 1, 1, 1, 1}, {4, 100, 120, 80, 0, 160, 0}},
        {{3, 9, 9, 9, 9, 9, 9}, {1, 200, 50, 0, 0, 0, 0}});
    std::string out = capture_stdout([&] { open_level(path.c_str()); });
    EXPECT_EQ(out, "\xC3\x96ppnar en existerande fil\nSkapar bitmaps och allokerar minne\n"
                   "Nollst\xC3\xA4ller minne\nLaddar blockdataLaddar fiendeLaddar sakdata");
    EXPECT_STREQ(LevelData.Name, "Old Name");
    EXPECT_EQ(LevelData.ident, 17);
    EXPECT_EQ(LevelData.Length, 400u);
    EXPECT_EQ(LevelData.Height, 250u);
    EXPECT_EQ(LevelData.BlockCount, 3u);
    EXPECT_EQ(LevelData.EnemyCount, 2u);
    EXPECT_EQ(LevelData.ItemCount, 2u);
    EXPECT_EQ(Player.StartX, 40u);
    EXPECT_EQ(Player.StartY, 30u);

    const TItemPos &b0 = LevelData.BlockPos[0];
    EXPECT_EQ(b0.ident, 2);
    EXPECT_EQ(b0.x, 10);
    // The stops 1, 2, 3 and 4 add up to 10.
    EXPECT_EQ(b0.Stop1x + b0.Stop1y + b0.Stop2x + b0.Stop2y, 10);
    const TItemPos &b1 = LevelData.BlockPos[1];
    EXPECT_EQ(b1.ident, 13);
    EXPECT_EQ(b1.x + b1.y + b1.Stop1x + b1.Stop2y, 20);
    EXPECT_EQ(LevelData.BlockPos[2].ident, 12);
    EXPECT_EQ(LevelData.BlockPos[2].y, 28);
    EXPECT_EQ(LevelData.EnemyPos[0].ident, 7);
    EXPECT_EQ(LevelData.EnemyPos[0].Visible, 0);
    const TItemPos &e = LevelData.EnemyPos[1];
    EXPECT_EQ(e.ident, 4);
    EXPECT_EQ(e.StartX, 100);
    EXPECT_EQ(e.StartY, 120);
    EXPECT_EQ(e.Stop2x, 160);
    // A file record has no field for this, so the loader has to set it.
    EXPECT_EQ(e.WalkDelay, 3);
    EXPECT_EQ(e.Visible, 1);
    EXPECT_EQ(LevelData.ItemPos[0].ident, 3);
    EXPECT_EQ(LevelData.ItemPos[0].Visible, 0);
    EXPECT_EQ(LevelData.ItemPos[1].Visible, 1);

    BITMAP *pic = LevelData.LevelBitmap;
    // The fixture's sprites are plain colours: 20 plus the kind for blocks, 50 plus it for
    // enemies, 70 plus it for items.
    EXPECT_EQ(count_colour(pic, 10, 20, BlockW, BlockH, 22), BlockW * BlockH);
    EXPECT_EQ(count_colour(pic, 100, 120, EnemyW, EnemyH, 54), EnemyW * EnemyH);
    EXPECT_EQ(count_colour(pic, 200, 50, ItemW, ItemH, 71), ItemW * ItemH);
    EXPECT_EQ(count_colour(pic, 5, 5, 1, 1, 0), 1);
    // The "PS" marker is drawn masked, as a rebuild draws it: the block of
    // kind 12 under it shows between its letters.
    int ps = count_colour(pic, 40, 30, 16, 8, 125);
    EXPECT_GT(ps, 10);
    EXPECT_EQ(ps + count_colour(pic, 40, 30, 12, 8, 32) + count_colour(pic, 52, 30, 4, 8, 0),
              16 * 8);
    EXPECT_EQ(count_colour(pic, 36, 28, 4, 2, 32), 8);
}

TEST_F(EditorOpen, BadFilesEndWithTheReadersMessages)
{
    struct Case {
        std::vector<unsigned char> bytes;
        const char *message;
    };
    std::string good = write_level_file(320, 200, 0, 0, {{1, 1, 1, 1, 1, 1, 1}});
    std::vector<unsigned char> level = file_bytes(good);
    std::vector<unsigned char> no_width = level;
    // Bytes 27 and 28 hold the width, low byte first.
    no_width[27] = no_width[28] = 0;
    // One byte is missing from the only record, while the header still counts it.
    std::vector<unsigned char> short_record(level.begin(), level.end() - 1);
    // The header is 41 bytes long, so this cut falls inside it.
    std::vector<unsigned char> short_header(level.begin(), level.begin() + 30);
    std::vector<unsigned char> not_level = level;
    // Changes the last byte of the signature; the name begins at byte 6.
    not_level[5] = '1';
    const Case cases[] = {
        {not_level, "Error!\n  - Wrong filetype!\n\nSorry abaout that..."},
        {{'V', 'K', 'L'}, "Error!\n  - Wrong filetype!\n\nSorry abaout that..."},
        {no_width, "The level has no width or height!"},
        {short_record, "The level file is shorter than its object counts say!"},
        {short_header, "The level file ends too early!"},
    };
    for (const Case &c : cases) {
        std::string path = good + ".bad";
        paths.push_back(path);
        FILE *f = fopen(path.c_str(), "wb");
        fwrite(c.bytes.data(), 1, c.bytes.size(), f);
        fclose(f);
        // Starts at 0 so that the 1 expected below can only come from the exit.
        int code = 0;
        std::string out = capture_stdout([&] { open_level(path.c_str()); }, &code);
        EXPECT_EQ(code, 1) << c.message;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_EQ(file_bytes(path), c.bytes);
        // A good file prints this word before its bitmaps are made, so its absence shows that the
        // checks come first.
        EXPECT_EQ(out.find("Skapar"), std::string::npos) << "nothing is allocated first";
        EXPECT_EQ(LevelData.LevelBitmap, nullptr);
    }
}

TEST_F(EditorOpen, MissingFileCannotBeOpened)
{
    int code = 0;
    std::string out = capture_stdout([] { open_level("/nonexistent/dir/x.lev"); }, &code);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(
        out, "\xC3\x96ppnar en existerande fil\nError!\n  - Cant open file!\nSorry abaout that...");
}

} // namespace
