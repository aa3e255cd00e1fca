// A play frame as the game runs it: paced at 70 Hz with cold caches (each
// frame after a wait for the next refresh and a sweep over memory larger
// than the processor's caches), beside its floor measured in the same run
// and the same way: the view's bytes copied out of a level-sized picture
// plus the bytes of the sprites in view. Frames and floors take turns, one
// a refresh, so that both see the same machine. A tight loop of frames
// (warm caches) is printed as well.
//
//   cd build/game && ../bench/frame_bench [FRAMES]   (default 350 of each case)
//
// The cases: the shipped level1.lev, and a generated 6400 x 1000 level
// with 200 enemies and 200 items. The player walks right, jumping when it
// can every second, and starts over at the level's right end.
#include <allegro.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_common.h"
#include "large_level.h"
#include "level/globals.h"
#include "level/loadlevel.h"
#include "play/play.h"

namespace {

const long RefreshNs = 1000000000L / 70;
// Swept before each measurement: more than the last level cache.
size_t SweepBytes = 64u << 20;

std::vector<unsigned char> Sweep(256u << 20);

// Waits for the next 70 Hz tick after `tick` and moves it on.
void wait_tick(timespec &tick)
{
    tick.tv_nsec += RefreshNs;
    if (tick.tv_nsec >= 1000000000L) tick.tv_nsec -= 1000000000L, tick.tv_sec++;
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &tick, nullptr);
}

// Writes one byte of every cache line of the sweep, pushing the frame's
// data out of every cache.
void cool_caches()
{
    for (size_t i = 0; i < SweepBytes; i += 64) Sweep[i]++;
}

// Copies the rows of a sprite at frame position (x, y) that lie in the
// view, clipped to the frame, into `out`.
void copy_sprite(const BITMAP *s, long x, long y, BITMAP *out)
{
    const long x0 = std::max(x, 0L), x1 = std::min(x + s->w, 320L);
    const long y0 = std::max(y, 10L), y1 = std::min(y + s->h, 200L);
    if (x1 <= x0) return;
    for (long r = y0; r < y1; r++) std::memcpy(out->line[r] + x0, s->line[r - y] + x0 - x, x1 - x0);
}

// The floor of the frame in the current state: the view out of the level
// picture and every sprite in view, plain copies.
void floor_work(const BITMAP *picture, BITMAP *out)
{
    const unsigned xoff = LevelData.xoff, yoff = LevelData.yoff;
    const long w = std::min(320L, static_cast<long>(picture->w) - xoff);
    const long h = std::min(190L, static_cast<long>(picture->h) - yoff);
    for (long r = 0; r < h; r++) std::memcpy(out->line[10 + r], picture->line[yoff + r] + xoff, w);
    for (unsigned i = 0; i < LevelData.ItemCount; i++) {
        const TItemPos &t = LevelData.ItemPos[i];
        if (t.Visible == 1)
            copy_sprite(Item[t.ident].Bitmap1, t.x - static_cast<long>(xoff),
                        t.y - static_cast<long>(yoff) + 10, out);
    }
    for (unsigned i = 0; i < LevelData.EnemyCount; i++) {
        const TItemPos &e = LevelData.EnemyPos[i];
        if (e.Visible == 1)
            copy_sprite(e.Dir == 0 ? Enemy[e.ident].Bitmap1 : Enemy[e.ident].Bitmap2,
                        e.x - static_cast<long>(xoff), e.y - static_cast<long>(yoff), out);
    }
    copy_sprite(Player.Bitmap1, Player.x, Player.y, out);
}

// The walk right with a jump every 70 frames, started over at the end.
void steer(int frame, void (*restart)())
{
    Player.xinc = 1;
    if (frame % 70 == 0 && Player.fall == 0 && Player.jump == 0) {
        Player.jump = 1;
        JumpPathNum = 0;
    }
    if (Player.x + LevelData.xoff + Player.Bitmap1->w + 4 >= LevelData.Length) restart();
}

double mean(const std::vector<double> &v)
{
    double sum = 0;
    for (double x : v) sum += x;
    return sum / v.size();
}

double top(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() * 99 / 100];
}

// Measures one case: a tight loop, then paced frames and floors in turn.
void measure(const char *name, int frames, void (*restart)(), double target)
{
    play_setup();
    restart();
    Player.Health = 1 << 30; // hits are taken, the death sequence never starts
    BITMAP *out = create_bitmap(320, 200);
    clear(out);
    const double t0 = now_us();
    for (int f = 0; f < frames; f++) {
        steer(f, restart);
        play_frame();
    }
    const double tight = (now_us() - t0) / frames;
    std::vector<double> frame_us, floor_us;
    timespec tick;
    clock_gettime(CLOCK_MONOTONIC, &tick);
    for (int f = 0; f < frames; f++) {
        wait_tick(tick);
        cool_caches();
        double a = now_us();
        floor_work(LevelData.LevelBitmap, out);
        floor_us.push_back(now_us() - a);
        steer(f, restart);
        wait_tick(tick);
        cool_caches();
        a = now_us();
        play_frame();
        frame_us.push_back(now_us() - a);
    }
    const double ratio = median(frame_us) / median(floor_us);
    std::printf("%s\n", name);
    std::printf("  tight loop (warm): %.1f us a frame\n", tight);
    std::printf("  paced at 70 Hz, cold caches: frame median %.1f us (mean %.1f, 99th %.1f)\n",
                median(frame_us), mean(frame_us), top(frame_us));
    std::printf("  floor (view copy + sprite bytes in view): median %.1f us (mean %.1f)\n",
                median(floor_us), mean(floor_us));
    std::printf("  frame / floor: %.2f (at most %.0f)  [mean / mean %.2f]\n", ratio, target,
                mean(frame_us) / mean(floor_us));
    destroy_bitmap(out);
    destroy_bitmap(Vir1);
    Vir1 = nullptr;
}

void restart_shipped()
{
    Player.x = Player.StartX;
    Player.y = Player.StartY;
    LevelData.xoff = 0;
    LevelData.yoff = 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (!start_memory_library()) return 2;
    const int frames = argc > 1 ? std::max(10, atoi(argv[1])) : 350;
    if (argc > 2) SweepBytes = std::strtoul(argv[2], nullptr, 0) << 20;
    load_bench_assets();
    quiet_load("level1.lev");
    measure("level1.lev", frames, restart_shipped, 2);
    unload_level();
    LargeLevel large;
    make_large_level(large, 6400, 1000);
    measure("6400 x 1000, 200 enemies, 200 items", frames, restart_large_level, 3);
    release_large_level();
    release_bench_assets();
    return 0;
}
