// Reading and writing level files.
#include "level/levelfile.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "level/checkpoints.h"
#include "shell/exits.h"
#include "shell/file_replace.h"

static const char LevelEndsEarly[] = "The level file ends too early!";

TSaveCalls SaveCalls = {fopen, fseek, fputs, fwrite, fputc, fflush, fsync, fclose, rename};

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

void parse_header(const unsigned char *b, size_t n, TLevelHeader *h)
{
    *h = {};
    h->Ident = -1;
    size_t at = 0;
    while (at < 19 && at < n) {
        h->Name[at] = static_cast<char>(b[at]);
        if (b[at++] == '\n') break;
    }
    h->NameBytes = at;
    // The name field needs a byte; the one after it is dropped.
    if (at == 0 || at + 2 > n) return;
    h->Ident = b[at + 1];
    at += 2;
    for (; h->Got < 7 && at + 2 <= n; at += 2) h->Values[h->Got++] = b[at] * 256u + b[at + 1];
    h->Size = at;
}

// Parses the header at F's position into *h and takes its name field and
// ident into LevelData; returns the header's position, for the caller to
// go on from what it takes of it.
static long take_header(FILE *F, TLevelHeader *h)
{
    const long at = ftell(F);
    if (at < 0) equit("The level file cannot be read!");
    unsigned char b[MaxHeaderBytes];
    parse_header(b, fread(b, 1, sizeof b, F), h);
    if (h->Ident < 0) equit(LevelEndsEarly);
    memcpy(LevelData.Name, h->Name, sizeof LevelData.Name);
    LevelData.ident = (unsigned char)h->Ident;
    return at;
}

// Goes on reading F at `at`.
static void go_to(FILE *F, long at)
{
    if (fseek(F, at, SEEK_SET) != 0) equit("The level file cannot be read!");
}

void read_name_ident(FILE *F)
{
    TLevelHeader h;
    const long at = take_header(F, &h);
    go_to(F, at + (long)h.NameBytes + 2);
}

unsigned read_word(FILE *F)
{
    unsigned h = read_byte(F);
    return h * 256 + read_byte(F);
}

void read_header(FILE *F, LevelReader reader)
{
    const int print = reader == PlayReader;
    TLevelHeader h;
    const long at = take_header(F, &h);
    if (print) printf("Ident: %i\n", LevelData.ident);
    static const char *const Names[7] = {"Length",    "Height",   "BlockCount", "EnemyCount",
                                         "ItemCount", "Player.x", "Player.y"};
    // Play's reader prints each value that is there before a cut end.
    for (int i = 0; print && i < h.Got; i++) printf("%s: %u\n", Names[i], h.Values[i]);
    if (h.Got < 7) equit(LevelEndsEarly);
    go_to(F, at + (long)h.Size);
    LevelData.Length = h.Values[0];
    LevelData.Height = h.Values[1];
    LevelData.BlockCount = h.Values[2];
    LevelData.EnemyCount = h.Values[3];
    LevelData.ItemCount = h.Values[4];
    Player.x = Player.StartX = h.Values[5];
    Player.y = Player.StartY = h.Values[6];
}

unsigned long level_records()
{
    return (unsigned long)LevelData.BlockCount + LevelData.EnemyCount + LevelData.ItemCount;
}

void check_level_fits(FILE *F)
{
    if (LevelData.Length == 0 || LevelData.Height == 0) equit("The level has no width or height!");
    long here = ftell(F);
    if (here < 0 || fseek(F, 0, SEEK_END) != 0) equit("The level file cannot be read!");
    long size = ftell(F);
    if (size < 0 || fseek(F, here, SEEK_SET) != 0) equit("The level file cannot be read!");
    if ((unsigned long)(size - here) < level_records() * 13)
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
    int bad = SaveCalls.fputc(hi(v), F) == EOF;
    bad |= SaveCalls.fputc(lo(v), F) == EOF;
    return bad;
}

// Writes every record of one section; returns 0 on success.
static int write_records(FILE *F, const TItemPos *pos, unsigned count)
{
    int bad = 0;
    for (unsigned i = 0; i < count; i++) {
        const TItemPos &r = pos[i];
        bad |= SaveCalls.fputc(r.ident & 0xFF, F) == EOF;
        bad |= write_word(F, r.x) | write_word(F, r.y);
        bad |= write_word(F, r.Stop1x) | write_word(F, r.Stop1y);
        bad |= write_word(F, r.Stop2x) | write_word(F, r.Stop2y);
    }
    return bad;
}

int write_level(FILE *F)
{
    int bad = SaveCalls.fseek(F, 0, SEEK_SET) != 0;
    bad |= SaveCalls.fputs("VKL100", F) == EOF;
    unsigned n = name_length(LevelData.Name);
    bad |= SaveCalls.fwrite(LevelData.Name, 1, n, F) != n;
    bad |= SaveCalls.fseek(F, 26, SEEK_SET) != 0;
    bad |= SaveCalls.fputc(LevelData.ident, F) == EOF;
    bad |= write_word(F, LevelData.Length) | write_word(F, LevelData.Height);
    bad |= write_word(F, LevelData.BlockCount) | write_word(F, LevelData.EnemyCount);
    bad |= write_word(F, LevelData.ItemCount);
    bad |= write_word(F, Player.x) | write_word(F, Player.y);
    bad |= write_records(F, LevelData.BlockPos, LevelData.BlockCount);
    bad |= write_records(F, LevelData.EnemyPos, LevelData.EnemyCount);
    bad |= write_records(F, LevelData.ItemPos, LevelData.ItemCount);
    bad |= write_checkpoints(F);
    return bad;
}

// The directory part of a path with its slash, "" for a bare name.
static std::string dir_part(const std::string &path)
{
    return path.substr(0, path.rfind('/') + 1);
}

std::string save_target(const char *filename)
{
    return link_target(filename);
}

// Gives the new file the old one's owner and group, where the process may:
// a user who may not give a file away still keeps its group when a member
// of it. Done before the mode, which a change of owner may clear. Returns 1
// when the group at least was kept.
static int keep_owner(int fd, const struct stat &old)
{
    return fchown(fd, old.st_uid, old.st_gid) == 0 || fchown(fd, (uid_t)-1, old.st_gid) == 0;
}

// The message of a failed save: its reason and what is on disk now.
static std::string save_failure(const char *reason, bool old_file)
{
    return std::string("Cant save the level: ") + reason +
           (old_file ? " The old file is kept." : " No level file was written.");
}

// The reason a save is refused before anything is touched: a section with
// more objects than the file's 16-bit count can hold; null when none is.
static const char *too_many()
{
    const struct {
        unsigned count;
        const char *what;
    } sections[] = {{LevelData.BlockCount, "more than 65535 blocks!"},
                    {LevelData.EnemyCount, "more than 65535 enemies!"},
                    {LevelData.ItemCount, "more than 65535 items!"}};
    for (const auto &s : sections)
        if (s.count > 65535) return s.what;
    return nullptr;
}

int level_exists(const char *filename)
{
    struct stat st;
    if (stat(filename, &st) != 0) {
        if (errno == ENOENT) return 0;
        equit("Cant open file!");
    }
    if (S_ISDIR(st.st_mode)) equit("The level is a folder, not a file!");
    return 1;
}

void check_level_savable(const std::string &target)
{
    struct stat st;
    if (stat(target.c_str(), &st) == 0) {
        // Anything but a regular file is for the reader to refuse.
        if (!S_ISREG(st.st_mode)) return;
        // A level whose mode lets nobody write it is read-only for root too.
        if ((st.st_mode & 0222) == 0 || faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            equit("The level is read-only!");
    }
    // Made with open, not the stream the save writes through.
    std::string temp;
    int fd = -1;
    const int made = make_temp_beside(target, &temp, [&](const std::string &name) {
        fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        return fd >= 0;
    });
    if (!made) {
        const std::string dir = dir_part(target).empty() ? "." : dir_part(target);
        std::string msg =
            "The level cannot be saved: no new file can be made in the folder " + dir + "!";
        equit(msg.c_str());
    }
    close(fd);
    unlink(temp.c_str());
}

int try_save_level(const std::string &target, std::string *why)
{
    struct stat old;
    const bool old_file = stat(target.c_str(), &old) == 0;
    if (const char *what = too_many()) {
        *why = save_failure(what, old_file);
        return EFBIG;
    }
    remove_stale_temps(target);
    FILE *F = nullptr;
    const auto make = [&](const std::string &name) {
        return (F = SaveCalls.fopen(name.c_str(), "wbx")) != nullptr;
    };
    const auto fill = [&] {
        if (old_file) {
            (void)keep_owner(fileno(F), old);
            fchmod(fileno(F), old.st_mode & 07777);
        }
        // The first call that fails tells why.
        int err = 0;
        const auto note = [&err](bool failed) {
            if (failed && !err) err = errno ? errno : EIO;
        };
        errno = 0;
        note(write_level(F) != 0);
        note(SaveCalls.fflush(F) != 0);
        note(SaveCalls.fsync(fileno(F)) != 0);
        note(SaveCalls.fclose(F) != 0);
        return err;
    };
    int err;
    switch (replace_beside(target, make, fill, SaveCalls.rename, &err)) {
    case ReplaceDone: return 0;
    case ReplaceNotMade: *why = save_failure("the new file cannot be created!", old_file); break;
    case ReplaceNotWritten: *why = save_failure("writing the new file failed!", old_file); break;
    case ReplaceNotMoved:
        *why = save_failure(old_file ? "the new file cannot replace the old one!"
                                     : "the new file cannot take the level's name!",
                            old_file);
        break;
    }
    return err ? err : EIO;
}

void save_level(const char *filename)
{
    std::string why;
    if (try_save_level(save_target(filename), &why)) equit(why.c_str());
}

std::vector<unsigned char> level_file_bytes()
{
    char *buf = nullptr;
    size_t size = 0;
    FILE *F = open_memstream(&buf, &size);
    if (!F) return {};
    // The stream is this thread's alone: no lock around each byte.
    __fsetlocking(F, FSETLOCKING_BYCALLER);
    int bad = write_level(F);
    bad |= fclose(F) != 0;
    std::vector<unsigned char> bytes;
    if (!bad) bytes.assign(buf, buf + size);
    free(buf);
    return bytes;
}
