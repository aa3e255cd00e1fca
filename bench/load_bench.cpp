// load_level of a 65535 x 200 level, beside its floor from the same run:
// reading the file and one pass over fresh pages of the level's size (one
// byte a pixel). Each measurement runs in a child process of its own, so
// that every one of them starts on fresh pages, as the game's one load does.
//
//   cd build/game && ../bench/load_bench [RUNS]   (default 15 of each)
//
// The level: a floor two blocks deep along its whole width, a platform
// every 160 pixels, 200 enemies and 200 items, written by the game's own
// writer.
#include <allegro.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_common.h"
#include "level/globals.h"
#include "level/levelfile.h"
#include "level/loadlevel.h"

namespace {

const unsigned Length = 65535, Height = 200;

// Writes the level's records to `path` with the game's writer.
void write_large_level(const char *path)
{
    std::vector<TItemPos> blocks, enemies(200), items(200);
    auto record = [](int ident, int x, int y) {
        TItemPos r{};
        r.ident = ident;
        r.x = x;
        r.y = y;
        return r;
    };
    for (unsigned x = 0; x + 16 <= Length; x += 16) {
        blocks.push_back(record(0, x, Height - 32));
        blocks.push_back(record(0, x, Height - 16));
        if (x % 160 < 48) blocks.push_back(record(1, x, Height - 80));
    }
    for (int i = 0; i < 200; i++) {
        enemies[i] = record(i % 7, 16 + i * 320, Height - 48);
        enemies[i].Stop1x = enemies[i].x - 8;
        enemies[i].Stop2x = enemies[i].x + 24;
        items[i] = record(i % 3, 20 + i * 320, Height - 100);
    }
    reset_globals();
    std::strcpy(LevelData.Name, "Wide");
    LevelData.Length = Length;
    LevelData.Height = Height;
    LevelData.BlockPos = blocks.data();
    LevelData.EnemyPos = enemies.data();
    LevelData.ItemPos = items.data();
    LevelData.BlockCount = blocks.size();
    LevelData.EnemyCount = enemies.size();
    LevelData.ItemCount = items.size();
    Player.x = 40;
    Player.y = 100;
    FILE *f = std::fopen(path, "wb");
    if (!f || write_level(f) != 0 || std::fclose(f) != 0) std::exit(2);
    reset_globals();
}

// The floor: the file read whole, and one write over fresh pages as large
// as the level's pixels.
void floor_work(const char *path)
{
    FILE *f = std::fopen(path, "rb");
    std::vector<unsigned char> bytes(1 << 20);
    size_t got = 0, n;
    while ((n = std::fread(bytes.data() + got, 1, bytes.size() - got, f)) > 0) {
        got += n;
        if (got == bytes.size()) bytes.resize(bytes.size() * 2);
    }
    std::fclose(f);
    const size_t size = static_cast<size_t>(Length) * Height;
    void *pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    std::memset(pages, bytes[got / 2], size);
    munmap(pages, size);
}

// The load as play does it, its progress lines sent away.
void load_work(const char *path)
{
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    load_level(path);
    std::fflush(stdout);
}

// Runs `work` in a child with the assets loaded; returns its time in µs.
double in_child(void (*work)(const char *), const char *path)
{
    int fds[2];
    if (pipe(fds) != 0) std::exit(2);
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const double t0 = now_us();
        work(path);
        const double us = now_us() - t0;
        if (write(fds[1], &us, sizeof us) != sizeof us) _exit(2);
        _exit(0);
    }
    close(fds[1]);
    double us = -1;
    if (read(fds[0], &us, sizeof us) != sizeof us) us = -1;
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return us;
}

} // namespace

int main(int argc, char **argv)
{
    if (!start_memory_library()) return 2;
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 15;
    char path[] = "/tmp/load_bench_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return 2;
    close(fd);
    write_large_level(path);
    load_bench_assets();
    std::vector<double> loads, floors;
    for (int i = 0; i < runs; i++) {
        floors.push_back(in_child(floor_work, path));
        loads.push_back(in_child(load_work, path));
    }
    std::remove(path);
    release_bench_assets();
    std::printf("load_level of a %u x %u level: median %.2f ms (best %.2f)\n", Length, Height,
                median(loads) / 1000, *std::min_element(loads.begin(), loads.end()) / 1000);
    std::printf("floor (the file read, one pass over %u x %u fresh bytes): median %.2f ms "
                "(best %.2f)\n",
                Length, Height, median(floors) / 1000,
                *std::min_element(floors.begin(), floors.end()) / 1000);
    std::printf("load / floor: %.2f (at most 2)\n", median(loads) / median(floors));
    return 0;
}
