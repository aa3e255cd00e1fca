// Reading and writing level files.
#include "level/levelfile.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "shell/exits.h"

static const char LevelEndsEarly[] = "The level file ends too early!";

unsigned short hi(unsigned int inpt)
{
    return (inpt & 0xFF00) >> 8;
}

unsigned short lo(unsigned int inpt)
{
    return inpt & 0x00FF;
}

// Reads one byte; a file that ends here ends the program.
static int read_byte(FILE *F)
{
    int c = fgetc(F);
    if (c == EOF) equit(LevelEndsEarly);
    return c;
}

int read_magic(FILE *F)
{
    char buf[7] = {0};
    if (!fgets(buf, sizeof buf, F)) return 0;
    return strcmp(buf, "VKL100") == 0;
}

void read_name_ident(FILE *F)
{
    memset(LevelData.Name, 0, sizeof LevelData.Name);
    if (!fgets(LevelData.Name, 20, F)) equit(LevelEndsEarly);
    read_byte(F);
    LevelData.ident = (unsigned char)read_byte(F);
}

unsigned read_word(FILE *F)
{
    unsigned h = read_byte(F);
    return h * 256 + read_byte(F);
}

void check_level_fits(FILE *F)
{
    if (LevelData.Length == 0 || LevelData.Height == 0) equit("The level has no width or height!");
    long here = ftell(F);
    if (here < 0 || fseek(F, 0, SEEK_END) != 0) equit("The level file cannot be read!");
    long size = ftell(F);
    if (size < 0 || fseek(F, here, SEEK_SET) != 0) equit("The level file cannot be read!");
    unsigned long records =
        (unsigned long)LevelData.BlockCount + LevelData.EnemyCount + LevelData.ItemCount;
    if ((unsigned long)(size - here) < records * 13)
        equit("The level file is shorter than its object counts say!");
}

void read_any_record(FILE *F, TItemPos *slot)
{
    slot->ident = read_byte(F);
    slot->x = read_word(F);
    slot->y = read_word(F);
    slot->Stop1x = read_word(F);
    slot->Stop1y = read_word(F);
    slot->Stop2x = read_word(F);
    slot->Stop2y = read_word(F);
}

int read_record(FILE *F, int kinds, TItemPos *slot)
{
    TItemPos r{};
    read_any_record(F, &r);
    if (r.ident >= kinds) return 0;
    slot->ident = r.ident;
    slot->x = r.x;
    slot->y = r.y;
    slot->Stop1x = r.Stop1x;
    slot->Stop1y = r.Stop1y;
    slot->Stop2x = r.Stop2x;
    slot->Stop2y = r.Stop2y;
    return 1;
}

unsigned name_length(const char *name)
{
    unsigned n = 0;
    while (n < 19 && name[n] != 0 && name[n] != '\n') n++;
    return n;
}

// Writes a 16-bit value high byte first; returns 0 on success.
static int write_word(FILE *F, unsigned int v)
{
    int bad = fputc(hi(v), F) == EOF;
    bad |= fputc(lo(v), F) == EOF;
    return bad;
}

// Writes every record of one section; returns 0 on success.
static int write_records(FILE *F, const TItemPos *pos, unsigned count)
{
    int bad = 0;
    for (unsigned i = 0; i < count; i++) {
        const TItemPos &r = pos[i];
        bad |= fputc(r.ident & 0xFF, F) == EOF;
        bad |= write_word(F, r.x) | write_word(F, r.y);
        bad |= write_word(F, r.Stop1x) | write_word(F, r.Stop1y);
        bad |= write_word(F, r.Stop2x) | write_word(F, r.Stop2y);
    }
    return bad;
}

int write_level(FILE *F)
{
    int bad = fseek(F, 0, SEEK_SET) != 0;
    bad |= fputs("VKL100", F) == EOF;
    unsigned n = name_length(LevelData.Name);
    bad |= fwrite(LevelData.Name, 1, n, F) != n;
    bad |= fseek(F, 26, SEEK_SET) != 0;
    bad |= fputc(LevelData.ident, F) == EOF;
    bad |= write_word(F, LevelData.Length) | write_word(F, LevelData.Height);
    bad |= write_word(F, LevelData.BlockCount) | write_word(F, LevelData.EnemyCount);
    bad |= write_word(F, LevelData.ItemCount);
    bad |= write_word(F, Player.x) | write_word(F, Player.y);
    bad |= write_records(F, LevelData.BlockPos, LevelData.BlockCount);
    bad |= write_records(F, LevelData.EnemyPos, LevelData.EnemyCount);
    bad |= write_records(F, LevelData.ItemPos, LevelData.ItemCount);
    return bad;
}

void save_level(const char *filename)
{
    std::string temp = std::string(filename) + ".saving";
    FILE *F = fopen(temp.c_str(), "wb");
    if (!F) equit("Cant save the level: the new file cannot be created!");
    struct stat old;
    if (stat(filename, &old) == 0) fchmod(fileno(F), old.st_mode & 07777);
    int bad = write_level(F);
    bad |= fflush(F) != 0;
    bad |= fclose(F) != 0;
    if (bad) {
        remove(temp.c_str());
        equit("Cant save the level: writing the new file failed! The old file is kept.");
    }
    if (rename(temp.c_str(), filename) != 0) {
        remove(temp.c_str());
        equit("Cant save the level: the new file cannot replace the old one! The old file is kept.");
    }
}
