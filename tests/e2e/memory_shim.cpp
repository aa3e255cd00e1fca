// Preloaded into the game to make it see a machine with less memory:
// VK_PHYS_MB=n makes sysconf(_SC_PHYS_PAGES) tell n megabytes of physical
// memory. Every other call goes to the C library.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

extern "C" long sysconf(int name)
{
    static auto next = reinterpret_cast<long (*)(int)>(dlsym(RTLD_NEXT, "sysconf"));
    const char *mb = getenv("VK_PHYS_MB");
    if (name != _SC_PHYS_PAGES || !mb) return next(name);
    return atol(mb) * (1L << 20) / next(_SC_PAGE_SIZE);
}
