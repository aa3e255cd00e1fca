// The editor's save: the exact bytes and reading them back.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "editor/editor.h"
#include "editor/open.h"
#include "editor/picture.h"
#include "editor/place.h"
#include "editor/state.h"
#include "editor/toolbar.h"
#include "editor_fixture.h"
#include "exit_catcher.h"
#include "level/levelfile.h"
#include "save_scratch.h"
#include "stderr_capture.h"

namespace {

// Drives the level save end to end: a level is made with new_level or opened from a written file,
// edited through scripted mouse input, saved, and its bytes compared with literal ones. The layout
// they pin down is a 41-byte header followed by 13 bytes for each record, blocks first, then
// enemies, then items. Saves go through save_level directly or through leave_level, which also
// decides whether editing ends.
class EditorSave : public EditorWorld {
protected:
    std::string scratch()
    {
        // Writing a level and removing it yields a usable path with no file there, so the bytes
        // read later can only come from the save.
        std::string path = write_level_file(320, 200, 0, 0, {});
        remove(path.c_str());
        return path;
    }
};

TEST_F(EditorSave, UntouchedNewLevelIsTheFortyOneByteFile)
{
    new_level();
    std::string path = scratch();
    save_level(path.c_str());
    // Six signature bytes, the name padded with zeros to 20, the ident 172, then seven two-byte
    // numbers, high byte first: 1, 64 is 1 * 256 + 64 = 320.
    const std::vector<unsigned char> want = {'V', 'K', 'L', '1', '0', '0', 'T', 'e', 's', 't', ' ',
                                             'L', 'e', 'v', 'e', 'l', ' ', '6', 0,   0,   0,   0,
                                             0,   0,   0,   0,   172, 1,   64,  0,   200, 0,   0,
                                             0,   0,   0,   0,   0,   0,   0,   0};
    EXPECT_EQ(file_bytes(path), want);
    EXPECT_EQ(files_beside(path), std::vector<std::string>{}) << "no temporary file is left";
}

TEST_F(EditorSave, PlacedObjectsAreSavedAndReadBack)
{
    new_level();
    ActiveTexture = 12;
    // The pointer maps to the level less 1 across and less 11 down, but not below 0: (0, 40) is
    // stored as (0, 29).
    mouse(0, 40, 1);
    script({{0, 40, 0}});
    edit_level();
    ItemType = 1;
    ActiveEnemy = 6;
    mouse(100, 100, 1);
    // An enemy takes three clicks: its place, then its two stops, which follow x and y in the
    // record.
    script({{100, 100, 0}, {80, 100, 1}, {80, 100, 0}, {180, 100, 1}, {180, 100, 0}});
    edit_level();
    ItemType = 2;
    ActiveItem = 1;
    mouse(50, 60, 1);
    script({{50, 60, 0}});
    edit_level();
    ItemType = 3;
    mouse(30, 20, 1);
    script({{30, 20, 0}});
    edit_level();
    // The largest length two bytes hold; it must come back as 65535 and not as a negative number.
    LevelData.Length = 65535;
    std::string path = scratch();
    save_level(path.c_str());

    std::vector<unsigned char> b = file_bytes(path);
    ASSERT_EQ(b.size(), 41u + 3 * 13);
    const std::vector<unsigned char> header = {255, 255, 0, 200, 0, 1, 0, 1, 0, 1, 0, 29, 0, 9};
    EXPECT_EQ(std::vector<unsigned char>(b.begin() + 27, b.begin() + 41), header);
    const std::vector<unsigned char> records = {
        12, 0, 0,  0, 29, 0, 0,  0, 0,  0, 0,   0, 0,  // block at the left edge
        6,  0, 99, 0, 89, 0, 79, 0, 89, 0, 179, 0, 89, // enemy with its stops
        1,  0, 49, 0, 49, 0, 0,  0, 0,  0, 0,   0, 0}; // item
    EXPECT_EQ(std::vector<unsigned char>(b.begin() + 41, b.end()), records);

    // The freed pointers dangle until open_level sets them anew, so nothing may read the arrays in
    // between.
    release_picture();
    free(LevelData.BlockPos);
    free(LevelData.EnemyPos);
    free(LevelData.ItemPos);
    capture_stdout([&] { open_level(path.c_str()); });
    EXPECT_EQ(LevelData.Length, 65535u);
    EXPECT_EQ(LevelData.BlockPos[0].x, 0);
    EXPECT_EQ(LevelData.EnemyPos[0].Stop2x, 179);
    EXPECT_EQ(LevelData.ItemPos[0].ident, 1);
    EXPECT_EQ(Player.StartX, 29u);
    EXPECT_STREQ(LevelData.Name, "Test Level 6");
    EXPECT_EQ(LevelData.ident, 172);
}

TEST_F(EditorSave, OpenedStopsAndUnknownRecordsAreSavedBack)
{
    std::string path =
        write_level_file(320, 200, 5, 6, {{20, 1, 2, 3, 4, 5, 6}, {3, 7, 8, 9, 10, 11, 12}});
    capture_stdout([&] { open_level(path.c_str()); });
    save_level(path.c_str());
    std::vector<unsigned char> b = file_bytes(path);
    const std::vector<unsigned char> records = {20, 0, 1, 0, 2, 0, 3, 0, 4,  0, 5,  0, 6,
                                                3,  0, 7, 0, 8, 0, 9, 0, 10, 0, 11, 0, 12};
    EXPECT_EQ(std::vector<unsigned char>(b.begin() + 41, b.end()), records);
}

// An fsync that fails as on a full disk.
int full_disk_fsync(int)
{
    // The reason in brackets at the end of the expected message is the text of this errno.
    errno = ENOSPC;
    return -1;
}

TEST_F(EditorSave, AFailedSaveKeepsTheOldFileAndTheEditsAndEditingGoesOn)
{
    new_level();
    const std::string path = write_level_file(320, 200, 0, 0, {});
    const std::vector<unsigned char> old = file_bytes(path);
    click(100, 100);
    ASSERT_EQ(LevelData.BlockCount, 1u);
    done = 1;
    const TSaveCalls calls = SaveCalls;
    SaveCalls.fsync = full_disk_fsync;
    int left = 1;
    const std::string said = stderr_of([&] { left = leave_level(path.c_str(), 1); });
    // Put back before the checks, so that the second leave_level below runs with the real fsync.
    SaveCalls = calls;
    EXPECT_EQ(left, 0);
    EXPECT_EQ(done, 0) << "editing goes on";
    EXPECT_EQ(said, "Cant save the level: writing the new file failed! The old file is kept. (No "
                    "space left on device)\n");
    EXPECT_TRUE(notice_shown()) << "the tool bar row says why";
    EXPECT_EQ(file_bytes(path), old);
    EXPECT_EQ(files_beside(path), std::vector<std::string>{}) << "no temporary file is left";
    EXPECT_EQ(LevelData.BlockCount, 1u) << "the edit is kept";
    // Saved once the disk takes it.
    EXPECT_EQ(leave_level(path.c_str(), 1), 1);
    // One more record of 13 bytes: the block placed before the failed save.
    EXPECT_EQ(file_bytes(path).size(), old.size() + 13);
}

} // namespace
