// Writing a whole file through a new one that takes its place.
#include "shell/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int make_parent_folders(const std::string &path)
{
    // Starting at 1 passes over a leading slash; "a/b/c" makes "a", then "a/b", parents first.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string dir = path.substr(0, slash);
        if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return 0;
    }
    return 1;
}

// Writes all `size` bytes at `data` to fd; 0, or the errno.
static int write_all(int fd, const char *data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes sets no errno, so EIO stands in; going on could loop forever.
        if (n <= 0) return n < 0 ? errno : EIO;
        done += static_cast<size_t>(n);
    }
    return 0;
}

int write_file_replacing(const std::string &path, const void *data, size_t size, mode_t mode)
{
    // The same folder means the same file system, which rename() needs; mkostemp() fills in the
    // X's.
    std::string temp = path + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    int error = fchmod(fd, mode) != 0 ? errno : 0;
    if (!error) error = write_all(fd, static_cast<const char *>(data), size);
    // Synced before the rename, so that a crash cannot leave the name on unwritten data.
    if (!error && fsync(fd) != 0) error = errno;
    // Closes after a failure too, but keeps the first error.
    if (close(fd) != 0 && !error) error = errno;
    if (!error && rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error) unlink(temp.c_str());
    return error;
}
