// Entry of the benchmarks that work on memory bitmaps only: the library
// without a display, 8-bit bitmaps, no colour conversion on loading.
#include <allegro.h>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 2;
    set_color_depth(8);
    set_color_conversion(COLORCONV_NONE);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
