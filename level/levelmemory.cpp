// Level memory: sizes worked out before anything is allocated, against a
// budget read from the machine.
#include "level/levelmemory.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "level/globals.h"
#include "level/levelbuild.h"
#include "shell/exits.h"

// A fixed budget set by a test, 0 for the machine's.
static unsigned long long ForcedBudget = 0;

// Where the process's own cgroups and the mounts are read; a test points
// them at files of its own.
static std::string CgroupFile = "/proc/self/cgroup";
static std::string MountsFile = "/proc/self/mountinfo";
// The cgroup limit once it was read, 0 before.
static unsigned long long CgroupLimit = 0;

static const unsigned long long NoLimit = 0xFFFFFFFFFFFFFFFFull;

// A mount of the memory controller: the cgroup at its top and where it is.
struct CgroupMount {
    std::string root, point;
    bool v2;
};

unsigned long long bitmap_bytes(unsigned w, unsigned h)
{
    return (unsigned long long)w * h + (unsigned long long)h * sizeof(unsigned char *) +
           sizeof(BITMAP);
}

unsigned long long play_level_bytes(unsigned length, unsigned height, unsigned long records)
{
    return bitmap_bytes(length, height) + mask_bytes(length, height) + records * sizeof(TItemPos) +
           3 * 10;
}

unsigned long long editor_level_bytes(unsigned length, unsigned height, unsigned long records)
{
    return bitmap_bytes(length, height) + (records + 3 * 10) * sizeof(TItemPos);
}

// Undoes the octal escapes (a space is "\\040") of a path in mountinfo.
static std::string unescaped(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\\' && i + 3 < text.size() && isdigit((unsigned char)text[i + 1])) {
            out += (char)strtol(text.substr(i + 1, 3).c_str(), nullptr, 8);
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The mounts of the memory controller, version 2 (cgroup2) and version 1
// (cgroup with the memory option), from mountinfo; the usual places when it
// cannot be read.
static std::vector<CgroupMount> memory_mounts()
{
    std::vector<CgroupMount> mounts;
    std::ifstream in(MountsFile);
    if (!in) return {{"/", "/sys/fs/cgroup", true}, {"/", "/sys/fs/cgroup/memory", false}};
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string w; fields >> w;) f.push_back(w);
        size_t dash = 0;
        while (dash < f.size() && f[dash] != "-") dash++;
        if (dash < 5 || dash + 3 >= f.size()) continue;
        const std::string &type = f[dash + 1];
        const std::string options = "," + f[dash + 3] + ",";
        if (type == "cgroup2")
            mounts.push_back({unescaped(f[3]), unescaped(f[4]), true});
        else if (type == "cgroup" && options.find(",memory,") != std::string::npos)
            mounts.push_back({unescaped(f[3]), unescaped(f[4]), false});
    }
    return mounts;
}

// The cgroups of the process: the version 2 one (the "0::" line) and that
// of the version 1 memory controller; empty where there is none.
static void own_cgroups(std::string *v2, std::string *v1)
{
    std::ifstream in(CgroupFile);
    for (std::string line; std::getline(in, line);) {
        const size_t a = line.find(':'), b = line.find(':', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        std::string controllers = ",";
        controllers.append(line, a + 1, b - a - 1).append(",");
        if (line.compare(0, a, "0") == 0 && b == a + 1) *v2 = line.substr(b + 1);
        if (controllers.find(",memory,") != std::string::npos) *v1 = line.substr(b + 1);
    }
}

// The limit in bytes that a cgroup file holds; NoLimit for none or "max".
static unsigned long long limit_in(const std::string &file)
{
    std::ifstream in(file);
    unsigned long long bytes = 0;
    if (!(in >> bytes) || bytes == 0) return NoLimit;
    return bytes;
}

// The lowest limit of the cgroup `path` and every cgroup above it within
// the mount, in the limit file of the mount's version.
static unsigned long long lowest_limit(const CgroupMount &m, std::string path)
{
    if (m.root != "/") {
        const bool below = path.compare(0, m.root.size(), m.root) == 0 &&
                           (path.size() == m.root.size() || path[m.root.size()] == '/');
        path = below ? path.substr(m.root.size()) : "";
    }
    while (!path.empty() && path.back() == '/') path.pop_back();
    const char *file = m.v2 ? "/memory.max" : "/memory.limit_in_bytes";
    unsigned long long lowest = NoLimit;
    for (;;) {
        lowest = std::min(lowest, limit_in(m.point + path + file));
        if (path.empty()) break;
        path.erase(path.rfind('/'));
    }
    return lowest;
}

unsigned long long cgroup_memory_limit()
{
    if (CgroupLimit) return CgroupLimit;
    std::string v2, v1;
    own_cgroups(&v2, &v1);
    unsigned long long lowest = NoLimit;
    for (const CgroupMount &m : memory_mounts())
        lowest = std::min(lowest, lowest_limit(m, m.v2 ? v2 : v1.empty() ? "/" : v1));
    return CgroupLimit = lowest;
}

void set_cgroup_files(const char *cgroup, const char *mountinfo)
{
    CgroupFile = cgroup ? cgroup : "/proc/self/cgroup";
    MountsFile = mountinfo ? mountinfo : "/proc/self/mountinfo";
    CgroupLimit = 0;
}

unsigned long long level_memory_budget()
{
    if (ForcedBudget) return ForcedBudget;
    long pages = sysconf(_SC_PHYS_PAGES), page_size = sysconf(_SC_PAGE_SIZE);
    unsigned long long physical =
        pages > 0 && page_size > 0 ? (unsigned long long)pages * page_size : NoLimit;
    return std::min(physical, cgroup_memory_limit()) / 2;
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
