// The editor's crossing check, a slice a pass.
#include "editor/check.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "editor/route.h"
#include "editor/testplay.h"
#include "editor/toolbar.h"
#include "editor/undo.h"
#include "level/globals.h"
#include "play/crossing.h"

int CheckSliceMs = 8;
int CheckStepStates = 16;

static std::unique_ptr<CrossingSearch> Search;
static unsigned long Changes = 0; // level_changes() when the check began
static const char Checking[] = "Checking the crossing (c or Esc stops)";

int crossing_check_running()
{
    return Search != nullptr;
}

void cancel_crossing_check()
{
    if (!Search) return;
    // The search's states are play's; they go with play's level.
    enter_play_side();
    Search.reset();
    leave_play_side();
    drop_play_side();
}

void toggle_crossing_check()
{
    if (Search) {
        cancel_crossing_check();
        show_notice("Check stopped");
        return;
    }
    clear_route();
    if (!build_play_side()) return;
    enter_play_side();
    Search = std::make_unique<CrossingSearch>();
    leave_play_side();
    Changes = level_changes();
    show_notice(Checking);
}

// The search ended: the way played again for its route, or the furthest
// place, shown with a message; play's level let go.
static void finish()
{
    char text[64];
    CrossingRun run{false, 0, {}, {}, 0};
    if (Search->found()) {
        // The keys go to the player, as in test-play.
        TestPlay = 1;
        const std::vector<CrossingInput> &script = Search->script();
        run = play_crossing_keys(crossing_keys(script),
                                 static_cast<int>(script.size()) * CrossingHold + 1, 0);
        TestPlay = 0;
    }
    if (run.crossed && run.hits == 0) {
        show_route(run.path);
        snprintf(text, sizeof text, "Crossed in %zu frames (%.1f s)", run.path.size(),
                 run.path.size() / 70.0);
    } else {
        const CrossingSpot f = Search->furthest();
        show_furthest(f);
        snprintf(text, sizeof text, "No crossing: furthest at %ld,%ld", f.x, f.y);
    }
    Search.reset();
    leave_play_side();
    drop_play_side();
    show_notice(text);
}

void crossing_check_pass()
{
    if (!Search) return;
    if (level_changes() != Changes) {
        cancel_crossing_check();
        show_notice("The level changed: check stopped");
        return;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(CheckSliceMs);
    // The search plays frames: their effects stay silent.
    const int volume = SfxVol;
    SfxVol = 0;
    enter_play_side();
    int ended = 0;
    do ended = Search->step(CheckStepStates);
    while (!ended && std::chrono::steady_clock::now() < end);
    if (ended)
        finish();
    else
        leave_play_side();
    SfxVol = volume;
    if (!ended && !notice_shown()) show_notice(Checking);
}

void reset_crossing_check()
{
    cancel_crossing_check();
    clear_route();
    CheckSliceMs = 8;
    CheckStepStates = 16;
}
