// Opening regular files only: the open itself does not wait (O_NONBLOCK),
// and the file's kind is checked on the opened descriptor.
#include "shell/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

FILE *open_regular_file(const char *path)
{
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait here until one came.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    int flags = fcntl(fd, F_GETFL);
    // The kind is asked of the descriptor, not the path, so a file swapped in after the open
    // cannot slip past. O_NONBLOCK, needed only for the open, is cleared again.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    FILE *F = fdopen(fd, "rb");
    // Once fdopen succeeds, the stream owns fd and fclose closes it; on failure it must be closed
    // here.
    if (!F) close(fd);
    return F;
}

// Reads the open regular file into *text, one byte past `limit` at most.
static FileRead read_open_file(int fd, size_t limit, std::string *text, int *error)
{
    struct stat st;
    if (fstat(fd, &st) != 0) {
        *error = errno;
        return FileUnreadable;
    }
    if (!S_ISREG(st.st_mode)) return FileNotRegular;
    if ((unsigned long long)st.st_size > limit) return FileTooLarge;
    char buf[65536];
    // A text of exactly `limit` bytes gets one more read, which must return 0 for the file to
    // count as whole; this catches a file that grew after fstat.
    while (text->size() <= limit) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n == 0) return FileReadWhole;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *error = errno;
            return FileUnreadable;
        }
        text->append(buf, n);
    }
    return FileTooLarge;
}

FileRead read_whole_file(const std::string &path, size_t limit, std::string *text, int *error)
{
    text->clear();
    *error = 0;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        return errno == ENOENT || errno == ENOTDIR ? FileMissing : FileUnreadable;
    }
    const FileRead got = read_open_file(fd, limit, text, error);
    close(fd);
    // Drops what was read before an error or the limit.
    if (got != FileReadWhole) text->clear();
    return got;
}

std::vector<std::string> text_lines(const std::string &text)
{
    std::vector<std::string> lines;
    // "a\r\nb\n" gives "a" and "b": `at` then equals the size, so no empty line follows.
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        if (!lines.back().empty() && lines.back().back() == '\r') lines.back().pop_back();
        at = end + 1;
    }
    return lines;
}

std::string trimmed(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t");
    // For a blank text, substr(npos) would throw.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}
