// The crossing check's time on each shipped level beside the time of the
// shipped crossing's replay: the search (with the replay of its keys), the
// jittered replays of the fairness figure, and the level's shipped demo
// played back without drawing as --timedemo --nodraw plays it, each the
// median of a few runs from a fresh load. Run it in the game folder:
//   cd build/game && ../bench/crossing_bench [RUNS]   (default 3)
#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_common.h"
#include "game/crossing.h"
#include "game/demo.h"
#include "game/demofile.h"
#include "level/globals.h"
#include "level/loadlevel.h"
#include "play/play.h"
#include "shell/exits.h"

namespace {

// The game afresh as the program starts it: fresh globals, the assets and
// the level loaded for play, its picture and view ready.
void fresh(const char *file)
{
    if (Vir1) {
        destroy_bitmap(Vir1);
        Vir1 = nullptr;
        unload_level();
        release_bench_assets();
    }
    load_bench_assets();
    quiet_load(file);
    play_setup();
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    if (!start_memory_library()) return 2;
    printf("level       search+replay  %d replays  | shipped demo's replay (frames)\n",
           CrossingReplays);
    for (const char *file : {"level1.lev", "level2.lev", "level3.lev"}) {
        std::vector<double> search, fair, demo;
        int frames = 0, demo_frames = 0;
        size_t states = 0;
        double share = 0;
        const std::string dem = std::string(VK_DEMO_DIR "/") + file;
        const Demo shipped = read_demo_file((dem.substr(0, dem.size() - 4) + ".dem").c_str());
        for (int r = 0; r < runs; r++) {
            fresh(file);
            double t = now_us();
            const CrossingCheck check = check_crossing(0);
            search.push_back(now_us() - t);
            frames = check.frames;
            states = check.states;
            t = now_us();
            share = crossing_fairness(check.script, CrossingReplays);
            fair.push_back(now_us() - t);

            fresh(file);
            FrameView = 0;
            FrameWait = 0;
            FramePresent = 0;
            play_demo(shipped);
            demo_frames = 0;
            t = now_us();
            while (demo_frame_input()) {
                play_frame();
                demo_frame_end();
                demo_frames++;
            }
            demo.push_back(now_us() - t);
            reset_demo();
            FrameView = 1;
            FrameWait = 1;
            FramePresent = 1;
        }
        printf("%s  %9.1f ms  %9.1f ms  | %9.2f ms (%d)   crossing %d frames, fair %.1f %%, "
               "%zu states\n",
               file, median(search) / 1000.0, median(fair) / 1000.0, median(demo) / 1000.0,
               demo_frames, frames, 100.0 * share, states);
    }
    if (Vir1) destroy_bitmap(Vir1);
    Vir1 = nullptr;
    unload_level();
    release_bench_assets();
    return 0;
}
