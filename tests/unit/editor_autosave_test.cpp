// The autosave: when it is written, its restore as one step back to the
// file, its refusal, its removal by a save; and leaving without saving.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include "editor/autosave.h"
#include "editor/editor.h"
#include "editor/loop.h"
#include "editor/open.h"
#include "editor/picture.h"
#include "editor/question.h"
#include "editor/state.h"
#include "editor/undo.h"
#include "editor_fixture.h"
#include "exit_catcher.h"

namespace {

// The autosave's clock, in milliseconds.
long long Now = 0;

class EditorAutosave : public EditorWorld {
protected:
    void SetUp() override
    {
        EditorWorld::SetUp();
        Now = 0;
        AutosaveClock = [] { return Now; };
    }
    void TearDown() override
    {
        finish_autosave();
        Asking = 0;
        EditorWorld::TearDown();
    }
    // Writes a level file and opens it in the editor, with the autosave
    // started; the autosave's files are removed with the level's.
    std::string open_file(const std::vector<FileRec> &blocks)
    {
        std::string path = write_level_file(400, 300, 20, 30, blocks);
        paths.push_back(path + ".autosave");
        paths.push_back(path + ".autosave.old");
        paths.push_back(path + ".autosave.old.2");
        capture_stdout([&] {
            open_level(path.c_str());
            prepare_screen();
        });
        start_autosave(path.c_str());
        return path;
    }
    // A pass of the autosave at time t (seconds), its write ended.
    static void pass_at(double t)
    {
        Now = (long long)(t * 1000);
        autosave_pass();
        finish_autosave();
    }
    static bool exists(const std::string &path)
    {
        struct stat st;
        return stat(path.c_str(), &st) == 0;
    }
    // A key as the editor pass reads it.
    static void key(int code, int shifts = 0)
    {
        gKey = code;
        key_shifts = shifts;
        if (Asking)
            question_key();
        else
            command_key();
        key_shifts = 0;
    }
    // Sets a file's modification time, in seconds since 1970.
    static void set_mtime(const std::string &path, time_t t)
    {
        struct timespec times[2] = {{t, 0}, {t, 0}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
    static struct timespec mtime(const std::string &path)
    {
        struct stat st;
        stat(path.c_str(), &st);
        return st.st_mtim;
    }
};

TEST_F(EditorAutosave, WrittenAMinuteAfterTheFirstEditNoFileHolds)
{
    const std::string level = open_file({{1, 50, 50, 0, 0, 0, 0}});
    const std::string autosave = autosave_path();
    EXPECT_EQ(autosave, level + ".autosave");
    for (double t : {0.0, 30.0, 120.0}) pass_at(t);
    EXPECT_FALSE(exists(autosave)) << "no edit, no autosave";

    pass_at(130);
    click(100, 100);
    pass_at(131);
    pass_at(190.999);
    EXPECT_FALSE(exists(autosave));
    pass_at(191);
    ASSERT_TRUE(exists(autosave));
    EXPECT_EQ(file_bytes(autosave), save_bytes());

    // Nothing new: not written again, however long.
    remove(autosave.c_str());
    pass_at(500);
    EXPECT_FALSE(exists(autosave));
    // The next edit starts the next minute.
    click(150, 100);
    pass_at(501);
    pass_at(560.5);
    EXPECT_FALSE(exists(autosave));
    pass_at(561);
    EXPECT_EQ(file_bytes(autosave), save_bytes());
    // Before a test-play, at once; and undone back to the file, that too.
    ASSERT_EQ(undo_step(), 1);
    ASSERT_EQ(undo_step(), 1);
    autosave_now();
    finish_autosave();
    EXPECT_EQ(file_bytes(autosave), file_bytes(level));
    EXPECT_EQ(file_bytes(level).size(), 41u + 13u) << "the level file itself untouched";
}

TEST_F(EditorAutosave, RestoredAsOneStepBackToTheFile)
{
    const std::string level = open_file({{1, 50, 50, 0, 0, 0, 0}});
    const std::vector<unsigned char> file = save_bytes(), file_pixels = picture_pixels();
    // The autosave of a larger level with other objects, newer than it.
    const std::vector<unsigned char> saved =
        level_bytes(900, 400, 70, 80, {{2, 10, 20, 0, 0, 0, 0}, {12, 800, 380, 0, 0, 0, 0}},
                    {{3, 300, 100, 250, 100, 350, 100}}, {{1, 500, 60, 0, 0, 0, 0}}, "Other", 9);
    FILE *f = fopen((level + ".autosave").c_str(), "wb");
    fwrite(saved.data(), 1, saved.size(), f);
    fclose(f);
    set_mtime(level, 1000000000);
    start_autosave(level.c_str());
    ASSERT_EQ(Asking, 1);
    EXPECT_GT(count_colour(Canvas, 0, 0, 320, 8, 240), 200) << "the question in the tool bar row";
    key(0x1579); // y
    EXPECT_EQ(Asking, 0);
    EXPECT_EQ(save_bytes(), saved);
    EXPECT_EQ(LevelData.LevelBitmap->w, 900);
    const std::vector<unsigned char> restored = picture_pixels();
    rebuild_picture();
    EXPECT_TRUE(picture_pixels() == restored) << "the picture is the autosave's";
    ASSERT_EQ(undo_step(), 1);
    EXPECT_EQ(save_bytes(), file);
    EXPECT_TRUE(picture_pixels() == file_pixels);
    EXPECT_EQ(level_edited(), 0);
    ASSERT_EQ(redo_step(), 1);
    EXPECT_EQ(save_bytes(), saved);
    // Left with Escape: saved, and the autosave gone.
    leave_level(level.c_str(), 1);
    EXPECT_EQ(file_bytes(level), saved);
    EXPECT_FALSE(exists(level + ".autosave"));
}

TEST_F(EditorAutosave, RefusedItIsKeptAsideAndAnOlderOneIsNotOffered)
{
    const std::string level = open_file({{1, 50, 50, 0, 0, 0, 0}});
    const std::vector<unsigned char> file = save_bytes();
    const std::string autosave = level + ".autosave";
    FILE *f = fopen(autosave.c_str(), "wb");
    fputs("anything", f);
    fclose(f);
    set_mtime(autosave, 1000000000);
    start_autosave(level.c_str());
    EXPECT_EQ(Asking, 0) << "older than the level";
    set_mtime(level, 900000000);
    start_autosave(level.c_str());
    ASSERT_EQ(Asking, 1);
    key(0x316E); // n
    EXPECT_FALSE(exists(autosave));
    const std::vector<unsigned char> old = file_bytes(autosave + ".old");
    EXPECT_EQ(std::string(old.begin(), old.end()), "anything");
    EXPECT_EQ(save_bytes(), file);
    EXPECT_EQ(level_edited(), 0);
    // One that cannot be read is put aside too, and the level stays.
    f = fopen(autosave.c_str(), "wb");
    fputs("VKL100 but nothing more", f);
    fclose(f);
    start_autosave(level.c_str());
    key(0x1579); // y
    EXPECT_EQ(save_bytes(), file);
    EXPECT_EQ(level_edited(), 0);
    EXPECT_FALSE(exists(autosave));
    // The one put aside before is not written over.
    const std::vector<unsigned char> first = file_bytes(autosave + ".old");
    EXPECT_EQ(std::string(first.begin(), first.end()), "anything");
    const std::vector<unsigned char> second = file_bytes(autosave + ".old.2");
    EXPECT_EQ(std::string(second.begin(), second.end()), "VKL100 but nothing more");
}

TEST_F(EditorAutosave, LeavingWithoutSavingLeavesTheFileAsItWasAndRemovesTheAutosave)
{
    const std::string level = open_file({{1, 50, 50, 0, 0, 0, 0}});
    const std::vector<unsigned char> file = file_bytes(level);
    set_mtime(level, 1000000000);
    const struct timespec before = mtime(level);
    click(100, 100);
    autosave_now();
    key(0x1011, KB_CTRL_FLAG); // Ctrl+Q
    ASSERT_EQ(Asking, 1);
    key(0x316E); // n: stays
    EXPECT_EQ(done, 0);
    key(0x1011, KB_CTRL_FLAG);
    key(0x1579); // y
    EXPECT_EQ(done, 1);
    leave_level(level.c_str(), 1);
    EXPECT_EQ(file_bytes(level), file);
    const struct timespec after = mtime(level);
    EXPECT_EQ(after.tv_sec, before.tv_sec);
    EXPECT_EQ(after.tv_nsec, before.tv_nsec);
    EXPECT_FALSE(exists(level + ".autosave")) << "the edits thrown away are not offered again";
}

} // namespace
