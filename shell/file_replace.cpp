// Writing a whole file through a new one that takes its place.
#include "shell/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

int make_parent_folders(const std::string &path)
{
    // The search starts at index 1, so the leading slash of an absolute path never yields an empty
    // name: "/a/b/c" makes "/a", then "/a/b", and leaves "c" alone. Parents come before children,
    // as mkdir needs.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string dir = path.substr(0, slash);
        if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return 0;
    }
    return 1;
}

// The directory part of a path with its slash, "" for a bare name.
static std::string dir_part(const std::string &path)
{
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the result is empty; "a/b"
    // gives "a/".
    return path.substr(0, path.rfind('/') + 1);
}

std::string link_target(const std::string &path)
{
    std::string target = path;
    // readlink fails on a plain file and on a missing name alike, and either ends the walk with
    // the name reached so far. The bound stops links that point at each other.
    for (int hops = 0; hops < 40; hops++) {
        char link[4096];
        const ssize_t n = readlink(target.c_str(), link, sizeof link - 1);
        if (n < 0) break;
        link[n] = 0;
        // From "saves/cur", a link to "../x" gives "saves/../x"; an absolute link replaces the
        // whole name.
        target = link[0] == '/' ? std::string(link) : dir_part(target) + link;
    }
    return target;
}

// The letters of a new file's suffix, and how many it has.
static const char TempLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
static const size_t TempSuffix = 8;

// 1 when `name` has the exact shape of the new files of the file named
// `file`: "<file>.saving." and 8 of TempLetters.
static int temp_name(const std::string &name, const std::string &file)
{
    const std::string prefix = file + ".saving.";
    if (name.size() != prefix.size() + TempSuffix || name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    // strchr also finds the string's closing zero, so a zero character has to be turned away
    // separately.
    for (size_t i = prefix.size(); i < name.size(); i++)
        if (name[i] == 0 || !strchr(TempLetters, name[i])) return 0;
    return 1;
}

int make_temp_beside(const std::string &path, std::string *temp,
                     const std::function<int(const std::string &)> &make)
{
    static unsigned long long counter = 0;
    for (int tries = 0; tries < 100; tries++) {
        unsigned long long seed = std::chrono::steady_clock::now().time_since_epoch().count();
        // The counter changes on every try, so two tries within one clock tick still get different
        // seeds; the process id keeps two processes apart.
        seed ^= (unsigned long long)getpid() << 32 ^ ++counter * 0x9E3779B97F4A7C15ull;
        std::string name = path + ".saving.";
        for (size_t i = 0; i < TempSuffix; i++, seed /= 62) name += TempLetters[seed % 62];
        if (make(name)) {
            *temp = name;
            return 1;
        }
        // Only a name already taken is worth another try, so `make` must leave errno as its failed
        // creation set it.
        if (errno != EEXIST) return 0;
    }
    return 0;
}

void remove_stale_temps(const std::string &path)
{
    const std::string dir = dir_part(path), file = path.substr(dir.size());
    DIR *d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return;
    while (struct dirent *e = readdir(d)) {
        if (!temp_name(e->d_name, file)) continue;
        struct stat st;
        const std::string temp = dir + e->d_name;
        // lstat looks at the entry itself, so a link to a regular file is not taken for one.
        if (lstat(temp.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(temp.c_str());
    }
    closedir(d);
}

// How long a lock is waited for: a holder writes a few hundred bytes and
// lets go at once, so only a stopped or stuck one holds it this long.
static const auto LockWait = std::chrono::seconds(5);

int lock_folder_of(const std::string &path)
{
    const std::string dir = dir_part(path);
    const int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    const auto until = std::chrono::steady_clock::now() + LockWait;
    // The lock is polled without blocking because a blocking flock has no time limit. EINTR is
    // retried under the same deadline.
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > until) {
            close(fd);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return fd;
}

void unlock_folder(int fd)
{
    // Closing the descriptor is what releases the lock, so it must stay open for the whole read
    // and write it guards.
    if (fd >= 0) close(fd);
}

// Writes all `size` bytes at `data` to fd; 0, or the errno.
static int write_all(int fd, const char *data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing is reported as EIO, since retrying it could loop forever.
        if (n <= 0) return n < 0 ? errno : EIO;
        done += static_cast<size_t>(n);
    }
    return 0;
}

ReplaceStep replace_beside(const std::string &path,
                           const std::function<int(const std::string &)> &make,
                           const std::function<int()> &fill,
                           int (*move)(const char *from, const char *to), int *error)
{
    std::string temp;
    // Cleared so that a step failing without setting errno reports 0, not a leftover from an
    // earlier call.
    errno = 0;
    if (!make_temp_beside(path, &temp, make)) {
        *error = errno;
        return ReplaceNotMade;
    }
    ReplaceStep step = ReplaceDone;
    *error = fill();
    if (*error) {
        step = ReplaceNotWritten;
    } else {
        errno = 0;
        if (move(temp.c_str(), path.c_str()) != 0) {
            *error = errno;
            step = ReplaceNotMoved;
        }
    }
    // The error is already stored, so unlink may change errno freely.
    if (step != ReplaceDone) unlink(temp.c_str());
    return step;
}

// rename replaces a link at `path` itself, not its target; pass the result of link_target() where
// the link should stay.
int write_file_replacing(const std::string &path, const void *data, size_t size, int mode)
{
    // Shared by the two lambdas: `make` opens it and `fill` closes it, and `fill` runs only after
    // `make` succeeded.
    int fd = -1;
    const auto make = [&](const std::string &name) {
        fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  mode < 0 ? 0666 : 0600);
        return fd >= 0;
    };
    const auto fill = [&] {
        // fchmod ignores the umask, so the file gets exactly `mode`; until then 0600 keeps it to
        // its owner.
        int error = mode >= 0 && fchmod(fd, (mode_t)mode) != 0 ? errno : 0;
        if (!error) error = write_all(fd, static_cast<const char *>(data), size);
        // Synced before the rename, so that after a crash the name does not lead to data that
        // never reached the disk.
        if (!error && fsync(fd) != 0) error = errno;
        // Runs even after a failure, so the descriptor is not leaked, and keeps the first error.
        if (close(fd) != 0 && !error) error = errno;
        return error;
    };
    int error;
    const ReplaceStep step = replace_beside(path, make, fill, rename, &error);
    // A failed step with errno 0 still needs a nonzero result, because 0 means success to the
    // caller.
    if (step == ReplaceNotMade && !error) return EEXIST;
    if (step != ReplaceDone && !error) return EIO;
    return error;
}
