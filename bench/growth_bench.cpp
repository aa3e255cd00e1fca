// The editor's growth, every step timed: a held Ctrl+Down growing a
// 2048-wide level from 200 rows down to 30000, and a held Ctrl+Right
// growing a 200-high level from 320 columns to 65535. Each step is one
// pass of the scroll rules (the growth, its undo record and the view
// copy); the longest step is printed beside the median, and the median
// beside the floor of a step measured after each one in the same run: the
// new pixels cleared (one row or one column) and the view's bytes copied.
//
//   cd build/game && ../bench/growth_bench
#include <allegro.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_common.h"
#include "editor/state.h"
#include "editor/view.h"
#include "editor_world.h"
#include "level/globals.h"

namespace {

// The processor time of this thread, in microseconds: a step's own work,
// page faults included, without the time the machine gave to others.
double thread_cpu_us()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// The floor of one step: `fresh` bytes cleared and the view copied out of
// the picture into Canvas, plain copies.
void floor_work(std::vector<unsigned char> &scratch, unsigned fresh)
{
    std::memset(scratch.data(), 0, fresh);
    const BITMAP *pic = LevelData.LevelBitmap;
    const unsigned x = LevelData.xoff, y = LevelData.yoff;
    const unsigned w = std::min(320u, LevelData.Length - x);
    const unsigned h = std::min(190u, LevelData.Height - y);
    for (unsigned r = 0; r < h; r++) std::memcpy(Canvas->line[10 + r], pic->line[y + r] + x, w);
}

// Grows the level from `from` to `to` along one direction with Ctrl held,
// timing every step and a floor after each.
void grow(const char *name, unsigned length, unsigned height, unsigned to, int down)
{
    fresh_level(length, height, down);
    key_shifts = KB_CTRL_FLAG;
    (down ? LevelData.yinc : LevelData.xinc) = 1;
    std::vector<double> steps, cpu, floors;
    std::vector<unsigned char> scratch(65536);
    unsigned &size = down ? LevelData.Height : LevelData.Length;
    unsigned longest_at = size;
    while (size < to) {
        double t = now_us(), c = thread_cpu_us();
        scroll_view();
        steps.push_back(now_us() - t);
        cpu.push_back(thread_cpu_us() - c);
        if (steps.back() >= *std::max_element(steps.begin(), steps.end())) longest_at = size;
        t = now_us();
        floor_work(scratch, down ? LevelData.Length : LevelData.Height);
        floors.push_back(now_us() - t);
    }
    LevelData.xinc = LevelData.yinc = 0;
    key_shifts = 0;
    scroll_view();
    const double longest = *std::max_element(steps.begin(), steps.end());
    const auto longest_cpu = std::max_element(cpu.begin(), cpu.end());
    std::vector<double> sorted = steps;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%s: %zu steps\n", name, steps.size());
    std::printf("  longest step %.2f ms (at %u; at most 5), the next ones %.2f, %.2f, %.2f ms\n",
                longest / 1000, longest_at, sorted[sorted.size() - 2] / 1000,
                sorted[sorted.size() - 3] / 1000, sorted[sorted.size() - 4] / 1000);
    std::printf("  longest in the thread's own processor time %.2f ms (at %zu), which leaves out "
                "the waits of a busy machine\n",
                *longest_cpu / 1000,
                (down ? height : length) + static_cast<size_t>(longest_cpu - cpu.begin()) + 1);
    std::printf("  step median %.2f us, floor (new pixels cleared, view copied) median %.2f us: "
                "%.2f (at most 2)\n",
                median(steps), median(floors), median(steps) / median(floors));
    const size_t tail = std::min<size_t>(1000, steps.size());
    const std::vector<double> last(steps.end() - tail, steps.end());
    const std::vector<double> last_floors(floors.end() - tail, floors.end());
    std::printf("  the last %zu steps: median %.2f us, floor %.2f us: %.2f (at most 2)\n", tail,
                median(last), median(last_floors), median(last) / median(last_floors));
}

} // namespace

int main()
{
    if (!start_memory_library()) return 2;
    start_editor();
    grow("Ctrl+Down, 2048 wide, 200 to 30000 rows", 2048, 200, 30000, 1);
    grow("Ctrl+Right, 200 high, 320 to 65535 columns", 320, 200, 65535, 0);
    stop_editor();
    return 0;
}
