// Asset loading: every file is looked for by its bare name in the current
// directory, then the program's directory, then the data folder.
#include "level/textures.h"

#include <cstdio>
#include <string>

#include "level/globals.h"
#include "shell/exits.h"
#include "shell/files.h"
#include "shell/midas.h"
#include "shell/regular_file.h"

static const char *const BlockFiles[13] = {"Block1.pcx", "Block2.pcx", "Block3.pcx", "Block4.pcx",
                                           "Block5.pcx", "Block6.pcx", "Topp1.pcx",  "Pipe1.pcx",
                                           "Block7.pcx", "Block8.pcx", "Block9.pcx", "Block10.pcx",
                                           "Block11.pcx"};

// Room for every pair of names a group needs; filled anew for each group.
static TTextureFilename Filenames[113];
// The text behind the first and second names of the current pair group.
static std::string PairNames[2][13];

// Ends the program for an asset that is missing or unreadable.
[[noreturn]] static void asset_failed(const char *file)
{
    std::string msg = std::string("Cant load the file ") + file + "!";
    equit(msg.c_str());
}

// The PCX header (128 bytes, words low byte first) and the 256-colour
// palette at the end of the file: the byte 12, then 768 bytes.
static const int PcxHeader = 128, PcxPalette = 769;
static const int PcxMaker = 0, PcxCoding = 2, PcxBits = 3, PcxXmin = 4, PcxYmin = 6, PcxXmax = 8,
                 PcxYmax = 10, PcxPlanes = 65, PcxLine = 66;
// The largest width or height of an image the game takes.
static const unsigned MaxImageSide = 4096;

int pcx_file_ok(const char *file)
{
    FILE *F = open_regular_file(file);
    if (!F) return 0;
    unsigned char h[PcxHeader];
    long size = -1;
    int marker = EOF;
    if (fread(h, 1, PcxHeader, F) == PcxHeader && fseek(F, -PcxPalette, SEEK_END) == 0) {
        marker = fgetc(F);
        size = ftell(F) - 1 + PcxPalette;
    }
    fclose(F);
    if (size < PcxHeader + PcxPalette || marker != 12) return 0;
    if (h[PcxMaker] != 10 || h[PcxCoding] != 1 || h[PcxBits] != 8 || h[PcxPlanes] != 1) return 0;
    auto word = [&](int at) { return unsigned(h[at] | h[at + 1] << 8); };
    if (word(PcxXmax) < word(PcxXmin) || word(PcxYmax) < word(PcxYmin)) return 0;
    const unsigned w = word(PcxXmax) - word(PcxXmin) + 1, rows = word(PcxYmax) - word(PcxYmin) + 1;
    const unsigned line = word(PcxLine);
    if (w > MaxImageSide || rows > MaxImageSide || line < w || line > w + 1) return 0;
    // A run of the image data gives at most 63 bytes of a line.
    return size - PcxHeader - PcxPalette >= (long long)rows * ((line + 62) / 63);
}

// Loads one PCX image, found by its name, as a memory bitmap with its
// palette, or ends the program.
static BITMAP *load_image(const char *name, RGB *pal)
{
    const std::string found = find_data_file(name);
    const char *file = found.c_str();
    if (!pcx_file_ok(file)) asset_failed(file);
    BITMAP *bmp = load_bitmap(file, pal);
    if (!bmp || bitmap_color_depth(bmp) != 8) asset_failed(file);
    return bmp;
}

// Loads "pfont.dat" and points Pfont at its first object, which must be a
// font. Only a regular file reaches the library's loader, which would wait
// for ever on a FIFO of that name.
static void load_font()
{
    const std::string file = find_data_file("pfont.dat");
    FILE *F = open_regular_file(file.c_str());
    if (!F) asset_failed(file.c_str());
    fclose(F);
    Dat = load_datafile(file.c_str());
    if (!Dat || Dat[0].type != DAT_FONT) asset_failed(file.c_str());
    Pfont = (FONT *)Dat[0].dat;
}

// Loads the 13 block images and copies their sizes.
static void load_blocks()
{
    for (int k = 0; k < 13; k++) Filenames[k].a = BlockFiles[k];
    for (int k = 0; k < 13; k++) {
        Texture[k].Bitmap = load_image(Filenames[k].a, Texture[k].Pal);
        Texture[k].Width = Texture[k].Bitmap->w;
        Texture[k].Height = Texture[k].Bitmap->h;
    }
}

// Loads the six player frames; each file's palette replaces the last.
static void load_player()
{
    BITMAP **frames[6] = {&Player.Bitmap1, &Player.Bitmap2, &Player.Bitmap3,
                          &Player.Bitmap4, &Player.Bitmap5, &Player.Bitmap6};
    char name[16];
    for (int k = 0; k < 6; k++) {
        snprintf(name, sizeof name, "Player%d.pcx", k + 1);
        *frames[k] = load_image(name, Player.Pal);
    }
}

// Fills the name table with "<prefix><k+1>_1.pcx" and "_2.pcx" pairs.
static void fill_pair_names(const char *prefix, int count)
{
    for (int k = 0; k < count; k++) {
        PairNames[0][k] = prefix + std::to_string(k + 1) + "_1.pcx";
        PairNames[1][k] = prefix + std::to_string(k + 1) + "_2.pcx";
        Filenames[k].a = PairNames[0][k].c_str();
        Filenames[k].b = PairNames[1][k].c_str();
    }
}

// Loads both frames of every enemy kind.
static void load_enemies()
{
    fill_pair_names("Enemy", 7);
    for (int k = 0; k < 7; k++) {
        Enemy[k].Bitmap1 = load_image(Filenames[k].a, Enemy[k].Pal);
        Enemy[k].Bitmap2 = load_image(Filenames[k].b, Enemy[k].Pal);
    }
}

// Loads both images of every item kind.
static void load_items()
{
    fill_pair_names("Item", 3);
    for (int k = 0; k < 3; k++) {
        Item[k].Bitmap1 = load_image(Filenames[k].a, Item[k].Pal);
        Item[k].Bitmap2 = load_image(Filenames[k].b, Item[k].Pal);
    }
}

int load_effect(int k)
{
    char name[24];
    snprintf(name, sizeof name, "Snd%d.wav", k + 1);
    SndSample[k].Sample = MIDASloadWaveSample(find_data_file(name).c_str(), 0);
    return SndSample[k].Sample != 0;
}

unsigned long load_fanfare()
{
    return MIDASloadWaveSample(find_data_file("fanfare.wav").c_str(), 0);
}

// Loads "Snd1.wav" to "Snd4.wav"; the first failure ends through MIDASerror.
static void load_sounds()
{
    for (int k = 0; k < 4; k++)
        if (!load_effect(k)) MIDASerror();
}

int load_textures()
{
    load_font();
    load_blocks();
    load_player();
    load_enemies();
    load_items();
    Filenames[0].a = "Backgr1.pcx";
    LevelData.Background = load_image(Filenames[0].a, LevelData.Pal);
    if (LevelData.Background->w < 320 || LevelData.Background->h < 200)
        asset_failed(Filenames[0].a);
    if (Design) return 0;
    load_sounds();
    return 0;
}

// Destroys a bitmap if it exists and clears the pointer.
static void release(BITMAP *&bmp)
{
    if (bmp) destroy_bitmap(bmp);
    bmp = nullptr;
}

int remove_textures()
{
    for (int k = 0; k < BlockTextureCount; k++) {
        release(Texture[k].Bitmap);
        Texture[k].Width = Texture[k].Height = 0;
    }
    release(Player.Bitmap1);
    release(Player.Bitmap2);
    release(Player.Bitmap3);
    release(Player.Bitmap4);
    release(Player.Bitmap5);
    release(Player.Bitmap6);
    for (int k = 0; k < EnemyTextureCount; k++) {
        release(Enemy[k].Bitmap1);
        release(Enemy[k].Bitmap2);
    }
    for (int k = 0; k < ItemTextureCount; k++) {
        release(Item[k].Bitmap1);
        release(Item[k].Bitmap2);
    }
    release(LevelData.Background);
    if (!Design) {
        for (int k = 0; k < 4; k++) {
            MIDASfreeSample(SndSample[k].Sample);
            SndSample[k].Sample = 0;
        }
    }
    return 0;
}
