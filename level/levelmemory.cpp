// Level memory: sizes worked out before anything is allocated, against a
// budget read from the machine.
#include "level/levelmemory.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "level/globals.h"
#include "shell/exits.h"

// A fixed budget set by a test, 0 for the machine's.
static unsigned long long ForcedBudget = 0;

// The cgroup limits that may lie below the physical memory, version 2 and
// version 1; "max" or a huge value means none.
static const char *const CgroupLimitFiles[] = {"/sys/fs/cgroup/memory.max",
                                               "/sys/fs/cgroup/memory/memory.limit_in_bytes"};

unsigned long long bitmap_bytes(unsigned w, unsigned h)
{
    return (unsigned long long)w * h + (unsigned long long)h * sizeof(unsigned char *) +
           sizeof(BITMAP);
}

unsigned long long play_level_bytes(unsigned length, unsigned height, unsigned long records)
{
    unsigned long long mask = ((unsigned long long)length * height + 10) * sizeof(TLevelMask);
    return 2 * bitmap_bytes(length, height) + mask + records * sizeof(TItemPos) + 3 * 10;
}

unsigned long long editor_level_bytes(unsigned length, unsigned height, unsigned long records)
{
    return bitmap_bytes(length, height) + (records + 3 * 10) * sizeof(TItemPos);
}

// The lowest cgroup memory limit found, or `limit` when none is lower.
static unsigned long long cgroup_limit(unsigned long long limit)
{
    for (const char *file : CgroupLimitFiles) {
        FILE *F = fopen(file, "r");
        if (!F) continue;
        unsigned long long bytes;
        if (fscanf(F, "%llu", &bytes) == 1 && bytes > 0 && bytes < limit) limit = bytes;
        fclose(F);
    }
    return limit;
}

unsigned long long level_memory_budget()
{
    if (ForcedBudget) return ForcedBudget;
    long pages = sysconf(_SC_PHYS_PAGES), page_size = sysconf(_SC_PAGE_SIZE);
    unsigned long long physical =
        pages > 0 && page_size > 0 ? (unsigned long long)pages * page_size : 0xFFFFFFFFFFFFFFFFull;
    return cgroup_limit(physical) / 2;
}

void set_level_memory_budget(unsigned long long bytes)
{
    ForcedBudget = bytes;
}

int level_fits_memory(unsigned long long bytes)
{
    return bytes <= level_memory_budget();
}

// Whole megabytes, rounded up.
static unsigned long long megabytes(unsigned long long bytes)
{
    return (bytes + (1 << 20) - 1) >> 20;
}

void check_level_memory(unsigned long long bytes)
{
    if (level_fits_memory(bytes)) return;
    std::string msg = "The level of " + std::to_string(LevelData.Length) + " x " +
                      std::to_string(LevelData.Height) + " pixels needs " +
                      std::to_string(megabytes(bytes)) + " MB of memory, more than the " +
                      std::to_string(level_memory_budget() >> 20) + " MB it may use!";
    equit(msg.c_str());
}
