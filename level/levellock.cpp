// The level lock: flock on "<level>.lock", which is removed while still
// held when the editor ends, and flock on the level file itself. A lock
// taken on a file that was removed or replaced in the meantime is let go
// and taken again on the file the name now holds, so that two editors
// never hold two different files of one level. Nothing is opened in a way
// that could wait: a FIFO or a device never blocks the start.
#include "level/levellock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "level/levelfile.h"
#include "shell/exits.h"

static int LockFd = -1;
static std::string LockPath;
// The level file, held by its identity; -1 for a level with no file yet.
static int LevelFd = -1;

// 1 when the open descriptor is still the file that `path` names.
static int still_named(int fd, const std::string &path)
{
    struct stat held, named;
    return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Ends the program: the lock file at `path` is not a regular file.
[[noreturn]] static void lock_not_a_file(const std::string &path)
{
    std::string msg = "Cant lock the level: the file " + path + " is not a regular file!";
    equit(msg.c_str());
}

// Opens the lock file, making it when it is missing. A link at its name is
// not followed, and anything but a regular file (a FIFO, a device, a
// folder) is refused without being opened for use.
static int open_lock_file(const std::string &path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        lock_not_a_file(path);
    int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                  0666);
    if (fd < 0) {
        std::string msg = "Cant lock the level: the file " + path + " cannot be made!";
        equit(msg.c_str());
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        lock_not_a_file(path);
    }
    return fd;
}

// Opens the level file for its lock: -1 when there is no regular file to
// open (a new level; the reader reports one it cannot read).
static int open_level_file(const std::string &target)
{
    int fd = open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Takes the lock of an open file without waiting, or lets go of what is
// held already and ends the program.
static void flock_or_end(int fd)
{
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return;
    int err = errno;
    close(fd);
    unlock_level();
    if (err == EWOULDBLOCK) equit("The level is open in another editor!");
    equit("Cant lock the level!");
}

// Takes the lock on the file that `path` names, opened by `open_file`, once
// the name still names it; returns its descriptor, or -1 when `open_file`
// has none.
static int hold(const std::string &path, int (*open_file)(const std::string &))
{
    for (int tries = 0; tries < 100; tries++) {
        int fd = open_file(path);
        if (fd < 0) return -1;
        flock_or_end(fd);
        if (still_named(fd, path)) return fd;
        close(fd);
    }
    equit("Cant lock the level!");
}

void lock_level(const std::string &target)
{
    // A name that holds something other than a regular file (a FIFO, a
    // device, a folder) is no level the editor can open or save, and no
    // lock file is made beside it.
    struct stat st;
    if (stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return;
    static bool at_exit = false;
    if (!at_exit) at_exit = atexit(unlock_level) == 0;
    LockPath = target + ".lock";
    LockFd = hold(LockPath, open_lock_file);
    LevelFd = hold(target, open_level_file);
}

void unlock_level()
{
    if (LevelFd >= 0) close(LevelFd);
    LevelFd = -1;
    if (LockFd < 0) return;
    if (still_named(LockFd, LockPath)) unlink(LockPath.c_str());
    close(LockFd);
    LockFd = -1;
}
