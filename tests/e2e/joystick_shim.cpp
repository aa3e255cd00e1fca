// Preloaded into the game to stand a FIFO in for the first Linux joystick
// device, where no real or virtual pad can be made.
//
// The open of /dev/input/js0 gets the FIFO named by VK_JOYSTICK (fed with
// js_event records by `vpad --joydev`), the next joystick devices do not
// exist, and the device's ioctls report the joystick API 2.1 with the usual
// pad's 8 axes and 11 buttons. Reads and selects go to the FIFO unchanged.
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/joystick.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

int Pad = -1;

// The real function behind a preloaded name.
template <typename Fn> Fn real(const char *name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

// Opens the FIFO for js0, refuses the other joystick devices, and leaves
// every other path to the real open; -2 for those.
int joystick_open(const char *path, int flags)
{
    const char *fifo = getenv("VK_JOYSTICK");
    if (!fifo || !path) return -2;
    if (strcmp(path, "/dev/input/js0") == 0) {
        static auto real_open = real<int (*)(const char *, int, ...)>("open");
        Pad = real_open(fifo, flags);
        return Pad;
    }
    if (strncmp(path, "/dev/input/js", 13) == 0 || strncmp(path, "/dev/js", 7) == 0) {
        errno = ENOENT;
        return -1;
    }
    return -2;
}

// The open under a preloaded name: the joystick devices as above, every
// other path through the real function of that name.
int open_as(const char *name, const char *path, int flags, int mode)
{
    const int fd = joystick_open(path, flags);
    if (fd != -2) return fd;
    return real<int (*)(const char *, int, ...)>(name)(path, flags, mode);
}

} // namespace

extern "C" int open(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int mode = va_arg(args, int);
    va_end(args);
    return open_as("open", path, flags, mode);
}

extern "C" int open64(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int mode = va_arg(args, int);
    va_end(args);
    return open_as("open64", path, flags, mode);
}

extern "C" int ioctl(int fd, unsigned long request, ...)
{
    va_list args;
    va_start(args, request);
    void *arg = va_arg(args, void *);
    va_end(args);
    if (fd == Pad && Pad >= 0) {
        if (request == JSIOCGVERSION)
            *static_cast<unsigned *>(arg) = 0x020100;
        else if (request == JSIOCGAXES)
            *static_cast<unsigned char *>(arg) = 8;
        else if (request == JSIOCGBUTTONS)
            *static_cast<unsigned char *>(arg) = 11;
        else {
            errno = EINVAL;
            return -1;
        }
        return 0;
    }
    static auto real_ioctl = real<int (*)(int, unsigned long, ...)>("ioctl");
    return real_ioctl(fd, request, arg);
}
