// Entry of the benchmarks that work on memory bitmaps only: the library
// without a display, 8-bit bitmaps, no colour conversion on loading.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include "bench_common.h"

int main(int argc, char **argv)
{
    if (!start_memory_library()) return 2;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
