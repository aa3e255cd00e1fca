// The start of the pads with a large gamecontrollerdb.txt (19,000 pads'
// mappings, some 3 MB) and one pad attached: open_pads() beside the same
// start without the file, and beside SDL taking the whole file, as the game
// once gave it. Medians of a few runs.
//
//   build/bench/pad_mappings_bench
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/exits.h"
#include "shell/input.h"
#include "virtual_pad.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The median of `runs` timings of `step`, in milliseconds.
template <typename Step> double median_ms(int runs, Step step)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; i++) {
        const auto start = Clock::now();
        step();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main()
{
    const fs::path dir =
        fs::temp_directory_path() / ("pad_mappings_bench_" + std::to_string(getpid()));
    fs::create_directories(dir / "vkgame");
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    std::string text;
    for (unsigned i = 0; i < 19000; i++) {
        char guid[33];
        snprintf(guid, sizeof guid, "03000000%08x0000%08x0000", 0x10000u + i, 0x20000u + i);
        text += std::string(guid) + ",Pad " + std::to_string(i) +
                ",a:b0,b:b1,x:b2,y:b3,back:b6,start:b7,leftshoulder:b4,rightshoulder:b5,"
                "leftx:a0,lefty:a1,rightx:a3,righty:a4,dpup:h0.1,platform:Linux,\n";
    }
    const fs::path file = dir / "vkgame" / "gamecontrollerdb.txt";
    joyen = 1;
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    const int pad = attach_virtual_pad("bench pad");
    auto start_pads = [] {
        open_pads();
        close_pads();
    };
    const double none = median_ms(5, start_pads);
    std::ofstream(file, std::ios::binary) << text;
    const double with_file = median_ms(5, start_pads);
    const double whole = median_ms(3, [&] {
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_GameControllerAddMappingsFromRW(SDL_RWFromConstMem(text.data(), (int)text.size()), 1);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    });
    printf("gamecontrollerdb.txt of %zu bytes, 19000 mappings, one pad attached\n", text.size());
    printf("  open_pads with the file:      %8.2f ms\n", with_file);
    printf("  open_pads without a file:     %8.2f ms  (reference)\n", none);
    printf("  SDL taking the whole file:    %8.2f ms  (reference: the file given whole)\n", whole);
    SDL_JoystickDetachVirtual(pad);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    fs::remove_all(dir);
    return 0;
}
