// Reading and writing level files.
#include "level/levelfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "level/checkpoints.h"
#include "shell/exits.h"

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

// Reads one header value into `value`; play's reader prints it under its name.
static void read_value(FILE *F, unsigned &value, const char *name, int print)
{
    value = read_word(F);
    if (print) printf("%s: %u\n", name, value);
}

void read_header(FILE *F, LevelReader reader)
{
    const int print = reader == PlayReader;
    read_name_ident(F);
    if (print) printf("Ident: %i\n", LevelData.ident);
    read_value(F, LevelData.Length, "Length", print);
    read_value(F, LevelData.Height, "Height", print);
    read_value(F, LevelData.BlockCount, "BlockCount", print);
    read_value(F, LevelData.EnemyCount, "EnemyCount", print);
    read_value(F, LevelData.ItemCount, "ItemCount", print);
    unsigned x, y;
    read_value(F, x, "Player.x", print);
    read_value(F, y, "Player.y", print);
    Player.x = Player.StartX = x;
    Player.y = Player.StartY = y;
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

// The last part of a path.
static std::string name_part(const std::string &path)
{
    return path.substr(path.rfind('/') + 1);
}

std::string save_target(const char *filename)
{
    std::string path = filename;
    for (int hops = 0; hops < 40; hops++) {
        char link[4096];
        ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
        if (n < 0) break;
        link[n] = 0;
        path = link[0] == '/' ? std::string(link) : dir_part(path) + link;
    }
    return path;
}

// The letters of a temporary file's suffix, and how many it has.
static const char TempLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
static const size_t TempSuffix = 8;

// 1 when `name` has the exact shape of the save's temporary files of the
// level named `level`: "<level>.saving." and 8 of TempLetters.
static int temp_name(const std::string &name, const std::string &level)
{
    const std::string prefix = level + ".saving.";
    if (name.size() != prefix.size() + TempSuffix || name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    for (size_t i = prefix.size(); i < name.size(); i++)
        if (name[i] == 0 || !strchr(TempLetters, name[i])) return 0;
    return 1;
}

// Removes the temporary files that killed saves of the level left beside
// it: regular files of the exact name shape the save makes. Anything else
// of a like name (a user's "<level>.saving.notes", a link, a folder) is let be.
static void remove_stale_temps(const std::string &target)
{
    const std::string dir = dir_part(target), level = name_part(target);
    DIR *d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return;
    while (struct dirent *e = readdir(d)) {
        if (!temp_name(e->d_name, level)) continue;
        struct stat st;
        std::string path = dir + e->d_name;
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(path.c_str());
    }
    closedir(d);
}

// Makes a file beside the level under a fresh name, "<level>.saving.<8
// letters>", with `make`, which creates it exclusively, so that nothing
// already there (a link above all) is opened, and says whether it did.
// Returns 1 with the name in *temp, or 0.
template <typename Make>
static int fresh_temp(const std::string &target, std::string *temp, Make make)
{
    static unsigned long long counter = 0;
    for (int tries = 0; tries < 100; tries++) {
        unsigned long long seed = std::chrono::steady_clock::now().time_since_epoch().count();
        seed ^= (unsigned long long)getpid() << 32 ^ ++counter * 0x9E3779B97F4A7C15ull;
        std::string name = target + ".saving.";
        for (size_t i = 0; i < TempSuffix; i++, seed /= 62) name += TempLetters[seed % 62];
        if (make(name)) {
            *temp = name;
            return 1;
        }
        if (errno != EEXIST) return 0;
    }
    return 0;
}

// Creates the save's new file beside the level; returns the stream and its
// name in *temp, or null.
static FILE *create_temp(const std::string &target, std::string *temp)
{
    FILE *F = nullptr;
    fresh_temp(target, temp, [&](const std::string &name) {
        return (F = SaveCalls.fopen(name.c_str(), "wbx")) != nullptr;
    });
    return F;
}

// Gives the new file the old one's owner and group, where the process may:
// a user who may not give a file away still keeps its group when a member
// of it. Done before the mode, which a change of owner may clear. Returns 1
// when the group at least was kept.
static int keep_owner(int fd, const struct stat &old)
{
    return fchown(fd, old.st_uid, old.st_gid) == 0 || fchown(fd, (uid_t)-1, old.st_gid) == 0;
}

// Ends a failed save with its reason and what is on disk now.
[[noreturn]] static void save_failed(const char *reason, bool old_file)
{
    std::string msg = std::string("Cant save the level: ") + reason +
                      (old_file ? " The old file is kept." : " No level file was written.");
    equit(msg.c_str());
}

// Ends the save before anything is touched when a section has more objects
// than the file's 16-bit count can hold.
static void check_counts(bool old_file)
{
    const struct {
        unsigned count;
        const char *what;
    } sections[] = {{LevelData.BlockCount, "more than 65535 blocks!"},
                    {LevelData.EnemyCount, "more than 65535 enemies!"},
                    {LevelData.ItemCount, "more than 65535 items!"}};
    for (const auto &s : sections)
        if (s.count > 65535) save_failed(s.what, old_file);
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

void check_level_savable(const char *filename)
{
    const std::string target = save_target(filename);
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
    const int made = fresh_temp(target, &temp, [&](const std::string &name) {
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

void save_level(const char *filename)
{
    const std::string target = save_target(filename);
    struct stat old;
    const bool old_file = stat(target.c_str(), &old) == 0;
    check_counts(old_file);
    remove_stale_temps(target);
    std::string temp;
    FILE *F = create_temp(target, &temp);
    if (!F) save_failed("the new file cannot be created!", old_file);
    if (old_file) {
        (void)keep_owner(fileno(F), old);
        fchmod(fileno(F), old.st_mode & 07777);
    }
    int bad = write_level(F);
    bad |= SaveCalls.fflush(F) != 0;
    bad |= SaveCalls.fsync(fileno(F)) != 0;
    bad |= SaveCalls.fclose(F) != 0;
    if (bad) {
        remove(temp.c_str());
        save_failed("writing the new file failed!", old_file);
    }
    if (SaveCalls.rename(temp.c_str(), target.c_str()) != 0) {
        remove(temp.c_str());
        save_failed(old_file ? "the new file cannot replace the old one!"
                             : "the new file cannot take the level's name!",
                    old_file);
    }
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

int replace_file(const std::string &target, const std::vector<unsigned char> &bytes, int mode)
{
    remove_stale_temps(target);
    std::string temp;
    int fd = -1;
    const int made = fresh_temp(target, &temp, [&](const std::string &name) {
        fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        return fd >= 0;
    });
    if (!made) return 0;
    int bad = mode >= 0 && fchmod(fd, mode) != 0;
    for (size_t done = 0; !bad && done < bytes.size();) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        bad = n <= 0;
        if (!bad) done += n;
    }
    bad |= fsync(fd) != 0;
    bad |= close(fd) != 0;
    if (bad || rename(temp.c_str(), target.c_str()) != 0) {
        unlink(temp.c_str());
        return 0;
    }
    return 1;
}
