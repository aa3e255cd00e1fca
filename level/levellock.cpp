// The level lock: flock on "<level>.lock", which is removed while still
// held when the editor ends. A lock taken on a file that was removed or
// replaced in the meantime is let go and taken again on the file the name
// now holds, so that two editors never hold two different lock files of
// one level.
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

// 1 when the open descriptor is still the file that `path` names.
static int still_named(int fd, const std::string &path)
{
    struct stat held, named;
    return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

void lock_level(const char *filename)
{
    // A name that holds something other than a regular file (a FIFO, a
    // device, a folder) is no level the editor can open or save, and no
    // lock file is made beside it.
    const std::string target = save_target(filename);
    struct stat st;
    if (stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return;
    const std::string path = target + ".lock";
    for (int tries = 0; tries < 100; tries++) {
        int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            std::string msg = "Cant lock the level: the file " + path + " cannot be made!";
            equit(msg.c_str());
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            int err = errno;
            close(fd);
            if (err == EWOULDBLOCK) equit("The level is open in another editor!");
            equit("Cant lock the level!");
        }
        if (!still_named(fd, path)) {
            close(fd);
            continue;
        }
        LockFd = fd;
        LockPath = path;
        static bool at_exit = false;
        if (!at_exit) at_exit = atexit(unlock_level) == 0;
        return;
    }
    equit("Cant lock the level!");
}

void unlock_level()
{
    if (LockFd < 0) return;
    if (still_named(LockFd, LockPath)) unlink(LockPath.c_str());
    close(LockFd);
    LockFd = -1;
}
