// The level's panel and the ending panel: their drawing and their wait.
#include "game/panel.h"

#include <chrono>
#include <cstdio>

#include "game/menukeys.h"
#include "game/overlay.h"
#include "game/pause.h"
#include "game/records.h"
#include "level/globals.h"
#include "play/controls.h"
#include "play/stats.h"
#include "shell/exits.h"
#include "shell/input.h"
#include "shell/keycodes.h"

// The panels' box, its rows and columns.
static const int BoxLeft = 24, BoxTop = 28, BoxRight = 295, BoxBottom = 177;
static const int LabelX = 48, ValueX = 160, NewsX = 224;
static const int FirstRow = 68, RowStep = 12;

int PanelHoldMs = 500;

// One row of a panel: its label, its value and, with `news`, "New best".
static void draw_row(BITMAP *picture, int y, const char *label, const char *value, int news)
{
    textout_ex(picture, font, label, LabelX, y, TextColour, -1);
    textout_ex(picture, font, value, ValueX, y, TextColour, -1);
    if (news) textout_ex(picture, font, "New best", NewsX, y, NewsColour, -1);
}

// The box, its title and the name under it, and the hint at its foot.
static void draw_frame(BITMAP *picture, const char *title, const char *name, const char *hint)
{
    draw_box(picture, BoxLeft, BoxTop, BoxRight, BoxBottom);
    textout_centre_ex(picture, font, title, 160, BoxTop + 8, TitleColour, -1);
    if (name) textout_centre_ex(picture, font, name, 160, BoxTop + 22, TextColour, -1);
    textout_centre_ex(picture, font, hint, 160, BoxBottom - 13, DimColour, -1);
}

void draw_level_panel(BITMAP *picture, const TLevelResult &r)
{
    char text[64];
    draw_frame(picture, "Level complete", r.Name.c_str(), "Enter or jump: go on");
    int y = FirstRow;
    snprintf(text, sizeof text, "%lu", r.Score);
    draw_row(picture, y, "Score", text, 0);
    snprintf(text, sizeof text, "%u / %u", r.Items, r.AllItems);
    draw_row(picture, y += RowStep, "Items", text, 0);
    snprintf(text, sizeof text, "%u / %u", r.Enemies, r.AllEnemies);
    draw_row(picture, y += RowStep, "Enemies", text, 0);
    snprintf(text, sizeof text, "%lu", r.Deaths);
    draw_row(picture, y += RowStep, "Deaths", text, 0);
    draw_row(picture, y += RowStep, "Time", game_time(r.Frames).text, 0);
    if (!r.HasRecords) return;
    y += RowStep + 6;
    draw_row(picture, y, "Best time", game_time(r.BestTime).text, r.Beat & BeatTime);
    snprintf(text, sizeof text, "%lu", r.BestScore);
    draw_row(picture, y += RowStep, "Best score", text, r.Beat & BeatScore);
}

void draw_ending_panel(BITMAP *picture, const TSeriesTotals &t)
{
    char text[64];
    const int through = t.From.empty();
    draw_frame(picture, through ? "All levels complete" : "End of the series", "The series' totals",
               "Enter or jump: play again");
    int y = FirstRow;
    if (through)
        snprintf(text, sizeof text, "%u", t.Levels);
    else
        snprintf(text, sizeof text, "%u of %u", t.Levels, t.Of);
    draw_row(picture, y, "Levels", text, 0);
    if (!through) draw_row(picture, y += RowStep, "From", t.From.c_str(), 0);
    snprintf(text, sizeof text, "%lu", t.Score);
    draw_row(picture, y += RowStep, "Score", text, 0);
    draw_row(picture, y += RowStep, "Time", game_time(t.Frames).text, 0);
    snprintf(text, sizeof text, "%lu", t.Deaths);
    draw_row(picture, y += RowStep, "Deaths", text, 0);
}

// 1 for a fresh press that goes on from a panel: Enter, e, Up (the jump
// keys) or the pad's first button.
static int goes_on()
{
    const int command = menu_command(1);
    return command == MenuChoose || command == MenuUp;
}

int wait_on_panel(BITMAP *picture)
{
    PlayPaused = 1;
    clear_keys();
    show_frame(picture);
    const auto shown = std::chrono::steady_clock::now();
    const auto hold = std::chrono::milliseconds(PanelHoldMs);
    int on = 0;
    for (;;) {
        wait_while_paused();
        gKey = 0;
        get_input();
        if (gKey == KeyEscape) break;
        // A press before the hold is over is dropped, not kept for later.
        if (goes_on() && std::chrono::steady_clock::now() - shown >= hold) {
            on = 1;
            break;
        }
        show_frame(picture);
    }
    pause_requests();
    PlayPaused = 0;
    return on;
}
