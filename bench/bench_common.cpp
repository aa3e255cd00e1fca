// What the benchmarks share.
#include "bench_common.h"

#include <allegro.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "level/globals.h"
#include "level/loadlevel.h"
#include "level/textures.h"

int start_memory_library()
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 0;
    set_color_depth(8);
    set_color_conversion(COLORCONV_NONE);
    return 1;
}

void load_bench_assets()
{
    reset_globals();
    Design = 1;
    load_textures();
    Design = 0;
}

void release_bench_assets()
{
    remove_textures();
    if (Dat) unload_datafile(Dat);
    reset_globals();
}

void quiet_load(const char *file)
{
    // Flushed on both sides of the switch: text already buffered still reaches the real output,
    // and the loader's own lines go to /dev/null with descriptor 1.
    std::fflush(stdout);
    const int out = dup(1), null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    load_level(file);
    std::fflush(stdout);
    dup2(out, 1);
    close(out);
    close(null);
}

double now_us()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // For an even count this is the upper of the two middle values: of four, index 2, the third
    // smallest. The list must not be empty.
    return v[v.size() / 2];
}
