// Preloaded into the game to make one step of the level save fail.
//
// It watches the stream opened on a "*.saving.*" file and the rename of that
// file: the calls the save makes on them (fopen, fputc, fputs, fwrite, fseek,
// fflush, fclose, rename). VK_SAVE_FAIL=NAME makes the first call of that
// name fail as a full or broken disk would.
#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

FILE *Saving = nullptr;
bool Failed = false;

// The real function behind a preloaded name.
template <typename Fn> Fn real(const char *name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

// 1 when the path names the save's new file, "<level>.saving.<letters>".
bool saving_path(const char *path)
{
    const char *name = path ? strrchr(path, '/') : nullptr;
    name = name ? name + 1 : path;
    return name && strstr(name, ".saving.") != nullptr;
}

// Says whether this call of the save is the one to fail.
bool call_fails(const char *name)
{
    const char *fail = getenv("VK_SAVE_FAIL");
    if (Failed || !fail || strcmp(fail, name) != 0) return false;
    Failed = true;
    return true;
}

} // namespace

extern "C" {

FILE *fopen(const char *path, const char *mode)
{
    static auto next = real<FILE *(*)(const char *, const char *)>("fopen");
    if (!saving_path(path)) return next(path, mode);
    if (call_fails("fopen")) {
        errno = EACCES;
        return nullptr;
    }
    Saving = next(path, mode);
    return Saving;
}

int fputc(int c, FILE *stream)
{
    static auto next = real<int (*)(int, FILE *)>("fputc");
    if (stream == Saving && call_fails("fputc")) {
        errno = ENOSPC;
        return EOF;
    }
    return next(c, stream);
}

int fputs(const char *s, FILE *stream)
{
    static auto next = real<int (*)(const char *, FILE *)>("fputs");
    if (stream == Saving && call_fails("fputs")) {
        errno = ENOSPC;
        return EOF;
    }
    return next(s, stream);
}

size_t fwrite(const void *p, size_t size, size_t n, FILE *stream)
{
    static auto next = real<size_t (*)(const void *, size_t, size_t, FILE *)>("fwrite");
    if (stream == Saving && call_fails("fwrite")) {
        errno = ENOSPC;
        return 0;
    }
    return next(p, size, n, stream);
}

int fseek(FILE *stream, long offset, int whence)
{
    static auto next = real<int (*)(FILE *, long, int)>("fseek");
    if (stream == Saving && call_fails("fseek")) {
        errno = EIO;
        return -1;
    }
    return next(stream, offset, whence);
}

int fflush(FILE *stream)
{
    static auto next = real<int (*)(FILE *)>("fflush");
    if (stream == Saving && stream && call_fails("fflush")) {
        errno = ENOSPC;
        return EOF;
    }
    return next(stream);
}

// A failed close still closes the stream, as the C library's does.
int fclose(FILE *stream)
{
    static auto next = real<int (*)(FILE *)>("fclose");
    if (stream != Saving || !stream) return next(stream);
    Saving = nullptr;
    bool fails = call_fails("fclose");
    int r = next(stream);
    if (!fails) return r;
    errno = EIO;
    return EOF;
}

int rename(const char *from, const char *to)
{
    static auto next = real<int (*)(const char *, const char *)>("rename");
    if (saving_path(from) && call_fails("rename")) {
        errno = EIO;
        return -1;
    }
    return next(from, to);
}
}
