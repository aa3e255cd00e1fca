// The editor's crossing check, a slice a pass.
#include "editor/check.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "editor/route.h"
#include "editor/testplay.h"
#include "editor/toolbar.h"
#include "editor/undo.h"
#include "game/crossing.h"
#include "level/globals.h"
#include "play/options.h"

int CheckSliceMs = 8;
int CheckStepStates = 16;

static std::unique_ptr<CrossingSearch> Search;
// After the way is found: its jittered replays, for the fairness figure.
static std::unique_ptr<JitteredReplays> Replays;
static size_t Frames = 0;         // of the way found
static unsigned long Changes = 0; // level_changes() when the check began
static const char Checking[] = "Checking the crossing (c or Esc stops)";

int crossing_check_running()
{
    return Search != nullptr || Replays != nullptr;
}

void cancel_crossing_check()
{
    if (!crossing_check_running()) return;
    // The search's states are play's; they go with play's level.
    enter_play_side();
    Search.reset();
    Replays.reset();
    leave_play_side();
    drop_play_side();
}

void toggle_crossing_check()
{
    if (crossing_check_running()) {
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

// 1: the keys of the played way go to the player, as in test-play; 0: the
// editor's own play options again.
static void play_as_test_play(int on)
{
    PlayOptions options;
    options.test_play = on;
    set_play_options(options);
}

// The search ended: the way played again for its route, then replayed
// with the keys off for the fairness figure; or the furthest place shown,
// and play's level let go.
static void search_ended()
{
    char text[64];
    CrossingRun run;
    if (Search->found()) {
        // The keys go to the player, as in test-play.
        play_as_test_play(1);
        const std::vector<CrossingInput> &script = Search->script();
        run = play_crossing_keys(crossing_keys(script),
                                 static_cast<int>(script.size()) * CrossingHold + 1, 0);
        if (run.crossed && run.hits == 0)
            Replays = std::make_unique<JitteredReplays>(script, CrossingReplays);
        play_as_test_play(0);
    }
    if (Replays) {
        show_route(run.path);
        Frames = run.path.size();
        snprintf(text, sizeof text, "Crossed in %zu frames; replaying", Frames);
        Search.reset();
        leave_play_side();
    } else {
        const CrossingSpot f = Search->furthest();
        show_furthest(f);
        snprintf(text, sizeof text, "No crossing: furthest at %ld,%ld", f.x, f.y);
        Search.reset();
        leave_play_side();
        drop_play_side();
    }
    show_notice(text);
}

// The replays ended: the figure, and play's level let go.
static void replays_ended()
{
    char text[64];
    // Within the row's 38 characters beside the kind in hand.
    snprintf(text, sizeof text, "Crossed in %zu frames, fair %.0f %%", Frames,
             100.0 * Replays->share());
    Replays.reset();
    leave_play_side();
    drop_play_side();
    show_notice(text);
}

void crossing_check_pass()
{
    if (!crossing_check_running()) return;
    if (level_changes() != Changes) {
        cancel_crossing_check();
        clear_route();
        show_notice("The level changed: check stopped");
        return;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(CheckSliceMs);
    // The search plays frames: their effects stay silent.
    const int volume = SfxVol;
    SfxVol = 0;
    enter_play_side();
    int ended = 0;
    // The replays' keys go to the player, as in test-play.
    if (Replays) play_as_test_play(1);
    do ended = Search ? Search->step(CheckStepStates) : Replays->step(1);
    while (!ended && std::chrono::steady_clock::now() < end);
    play_as_test_play(0);
    if (ended && Search)
        search_ended();
    else if (ended)
        replays_ended();
    else
        leave_play_side();
    SfxVol = volume;
    if (!ended && !notice_shown()) show_notice(Search ? Checking : "Replaying the crossing");
}

void reset_crossing_check()
{
    cancel_crossing_check();
    clear_route();
    CheckSliceMs = 8;
    CheckStepStates = 16;
}
