// Asset loading and release, on the game folder's own asset files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "exit_catcher.h"
#include "level/globals.h"
#include "level/textures.h"
#include "resets.h"
#include "shell/midas.h"

namespace fs = std::filesystem;

namespace {

// Each test starts from reset_all(). TearDown unloads the datafile even when an ASSERT has cut the
// test short, then clears Dat so that no later check can unload it twice.
class TexturesTest : public ::testing::Test {
protected:
    void SetUp() override { reset_all(); }
    void TearDown() override
    {
        if (Dat) unload_datafile(Dat);
        Dat = nullptr;
    }
};

// Every image is released and every size cleared.
void expect_released()
{
    for (int k = 0; k < 13; k++) {
        EXPECT_EQ(Texture[k].Bitmap, nullptr);
        EXPECT_EQ(Texture[k].Width, 0u);
    }
    EXPECT_EQ(Player.Bitmap6, nullptr);
    for (auto &e : Enemy) EXPECT_EQ(e.Bitmap2, nullptr);
    for (auto &i : Item) EXPECT_EQ(i.Bitmap2, nullptr);
    EXPECT_EQ(LevelData.Background, nullptr);
}

TEST_F(TexturesTest, EditorLoadsEveryImageAndTheFontButNoSound)
{
    Design = 1;
    int code;
    // `code` comes back as -1 when load_textures() returns normally; the failure tests below get
    // 1. The ASSERTs stop the test here because the lines after them follow pointers that only a
    // finished load sets.
    capture_stdout([] { load_textures(); }, &code);
    ASSERT_EQ(code, -1);
    ASSERT_NE(Pfont, nullptr);
    // The font is the datafile's first object itself, not a copy, so Pfont is valid only as long
    // as Dat stays loaded.
    EXPECT_EQ((void *)Pfont, Dat[0].dat);
    for (int k = 0; k < 13; k++) {
        ASSERT_NE(Texture[k].Bitmap, nullptr);
        EXPECT_EQ(Texture[k].Width, (unsigned)Texture[k].Bitmap->w);
        EXPECT_EQ(Texture[k].Height, (unsigned)Texture[k].Bitmap->h);
    }
    BITMAP *all[] = {Player.Bitmap1, Player.Bitmap2, Player.Bitmap3,
                     Player.Bitmap4, Player.Bitmap5, Player.Bitmap6};
    for (BITMAP *b : all) EXPECT_NE(b, nullptr);
    for (auto &e : Enemy) EXPECT_TRUE(e.Bitmap1 && e.Bitmap2);
    for (auto &i : Item) EXPECT_TRUE(i.Bitmap1 && i.Bitmap2);
    ASSERT_NE(LevelData.Background, nullptr);
    EXPECT_GE(LevelData.Background->w, 320);
    // The components can't be negative, so a sum of 0 means that all three are 0: colour 0 is
    // black.
    EXPECT_EQ(Texture[0].Pal[0].r + Texture[0].Pal[0].g + Texture[0].Pal[0].b, 0);
    for (auto &s : SndSample) EXPECT_EQ(s.Sample, 0u);
    remove_textures();
    expect_released();
}

TEST_F(TexturesTest, PlayLoadsAndFreesTheFourEffects)
{
    MIDASstartup();
    // The driver has to be forced before MIDASinit(); "nosound" lets the samples load on a machine
    // without a sound device.
    MIDASforceDriver("nosound", "");
    ASSERT_TRUE(MIDASinit());
    ASSERT_TRUE(MIDASopenChannels(9));
    ASSERT_TRUE(MIDASallocAutoEffectChannels(4));
    int code;
    capture_stdout([] { load_textures(); }, &code);
    ASSERT_EQ(code, -1);
    for (auto &s : SndSample) EXPECT_NE(s.Sample, 0u);
    // The samples are freed while MIDAS is still open, so this comes before MIDASclose().
    remove_textures();
    expect_released();
    for (auto &s : SndSample) EXPECT_EQ(s.Sample, 0u);
    MIDASclose();
    MIDASforceDriver(nullptr, nullptr);
}

// Copies the game folder's assets, less one file, into a scratch folder.
struct AssetsWithout {
    // Changes the working directory of the whole process, and the folder's name depends only on
    // the process id, so only one of these may exist at a time.
    fs::path dir, home;
    explicit AssetsWithout(const std::string &missing)
    {
        home = fs::current_path();
        dir = fs::temp_directory_path() / ("vkassets_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directory(dir);
        for (auto &f : fs::directory_iterator(home)) {
            std::string ext = f.path().extension();
            // Whole names are compared: leaving out Block1.pcx still copies Block11.pcx.
            if ((ext == ".pcx" || ext == ".dat" || ext == ".wav") && f.path().filename() != missing)
                fs::copy_file(f.path(), dir / f.path().filename());
        }
        fs::current_path(dir);
    }
    ~AssetsWithout()
    {
        // Leaves the scratch folder before deleting it.
        fs::current_path(home);
        fs::remove_all(dir);
    }
};

// Loads the editor's assets with `file` missing, or with a FIFO in its
// place, and expects the end that names it.
void expect_load_ends_naming(const char *file, bool fifo)
{
    SCOPED_TRACE(std::string(file) + (fifo ? " as a FIFO" : " missing"));
    // One test calls this for several files with no SetUp between them, so each call resets the
    // globals itself.
    reset_globals();
    Design = 1;
    int code;
    std::string out;
    {
        // The inner block ends the scratch folder's life, and so restores the working directory,
        // before the checks run.
        AssetsWithout assets(file);
        // The relative name lands in the scratch folder, where it is free because that file was
        // not copied.
        if (fifo) { ASSERT_EQ(mkfifo(file, 0600), 0); }
        out = capture_stdout([] { load_textures(); }, &code);
    }
    EXPECT_EQ(code, 1);
    EXPECT_EQ(out,
              std::string("Error!\n  - Cant load the file ") + file + "!\nSorry abaout that...");
    // Releases whatever was loaded before the failing file, so the next call starts empty.
    remove_textures();
    if (Dat) unload_datafile(Dat);
    Dat = nullptr;
}

TEST_F(TexturesTest, AMissingAssetEndsTheProgramNamingIt)
{
    for (const char *file : {"pfont.dat", "Block1.pcx", "Pipe1.pcx", "Block11.pcx", "Player6.pcx",
                             "Enemy7_2.pcx", "Item3_1.pcx", "Backgr1.pcx"})
        expect_load_ends_naming(file, false);
}

TEST_F(TexturesTest, AnUnreadableImageIsNeverUsed)
{
    Design = 1;
    AssetsWithout assets("Topp1.pcx");
    // This file exists and opens, but holds no image, so the load has to fail on its contents.
    FILE *f = fopen("Topp1.pcx", "wb");
    fputs("not an image", f);
    fclose(f);
    int code;
    std::string out = capture_stdout([] { load_textures(); }, &code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("Topp1.pcx"), std::string::npos);
    EXPECT_EQ(Texture[6].Bitmap, nullptr);
    remove_textures();
}

TEST_F(TexturesTest, AFifoInPlaceOfAnAssetIsRefusedWithoutWaiting)
{
    // Opening a FIFO for reading normally blocks until a writer appears; none does here, so a
    // plain open would hang the test.
    for (const char *file : {"pfont.dat", "Block1.pcx"}) expect_load_ends_naming(file, true);
}

} // namespace
