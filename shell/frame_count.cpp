// The count of frames shown, kept in the file VKGAME_FRAMES names.
#include "shell/frame_count.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

static uint64_t Frames = 0;
// The file's mapping, or null: not named, or it could not be made.
static uint64_t *Shared = nullptr;
static int Opened = 0;

// Maps the named file's first eight bytes, which start at the count so far.
static void open_count()
{
    Opened = 1;
    const char *path = getenv("VKGAME_FRAMES");
    if (!path || !*path) return;
    const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    void *at = MAP_FAILED;
    if (ftruncate(fd, sizeof(uint64_t)) == 0)
        at = mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (at == MAP_FAILED) return;
    Shared = static_cast<uint64_t *>(at);
    __atomic_store_n(Shared, Frames, __ATOMIC_RELAXED);
}

void count_frame()
{
    if (!Opened) open_count();
    Frames++;
    // Atomic, so that a reader never sees half of a number.
    if (Shared) __atomic_store_n(Shared, Frames, __ATOMIC_RELEASE);
}
