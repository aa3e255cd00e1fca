// The title screen and the level intro card.
#include "game/title.h"

#include <allegro.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "game/demo.h"
#include "game/goal.h"
#include "game/menu.h"
#include "game/menukeys.h"
#include "game/overlay.h"
#include "game/pause.h"
#include "game/records.h"
#include "game/series.h"
#include "level/globals.h"
#include "level/loadlevel.h"
#include "play/controls.h"
#include "play/play.h"
#include "shell/exits.h"
#include "shell/files.h"
#include "shell/input.h"
#include "shell/keycodes.h"
#include "shell/regular_file.h"

int AttractMs = 20000;

// The entries, top to bottom.
enum { EntryContinue, EntryNewGame, EntryChoose, EntryControls, EntrySound, EntryQuit, Entries };
static const char *const EntryText[Entries] = {"Continue", "New game", "Choose level",
                                               "Controls", "Sound",    "Quit"};
static const int FirstRow = 100, RowStep = 13, MarkX = 72, EntryX = 84;

int continue_level()
{
    for (int i = 0; i < (int)Series.size(); i++) {
        if (!series_level_open(i)) continue;
        const TLevelRecord *r = find_record(Series[i].Info.Hash);
        if (!r || !r->Completed) return i;
    }
    for (int i = 0; i < (int)Series.size(); i++)
        if (Series[i].Ok) return i;
    return 0;
}

// The next open level from `from` by `step` (1 or -1), cyclically.
static int next_open(int from, int step)
{
    const int n = static_cast<int>(Series.size());
    for (int k = 1; k <= n; k++) {
        const int i = ((from + step * k) % n + n) % n;
        if (series_level_open(i)) return i;
    }
    return from;
}

// The picture's ground: the backdrop, or black without one.
static void draw_ground(BITMAP *picture)
{
    clear_to_color(picture, 0);
    if (LevelData.Background)
        blit(LevelData.Background, picture, 0, 0, 0, 0, LevelData.Background->w,
             LevelData.Background->h);
}

// The game's name in its own lettering: the font's letters four times
// their size, outlined and shadowed, with the number under them.
static void draw_name(BITMAP *picture)
{
    static const char Name[] = "VORKAN";
    const int w = text_length(font, Name), h = text_height(font);
    BITMAP *letters = create_bitmap(w, h);
    if (!letters) equit("Error creating bitmaps!");
    const int scale = 4, x = 160 - w * scale / 2, y = 24;
    const struct {
        int dx, dy, colour;
    } layers[] = {{3, 3, 0},          {-1, 0, DimColour}, {1, 0, DimColour},
                  {0, -1, DimColour}, {0, 1, DimColour},  {0, 0, TitleColour}};
    for (const auto &l : layers) {
        clear_to_color(letters, 0);
        textout_ex(letters, font, Name, 0, 0, l.colour, -1);
        masked_stretch_blit(letters, picture, 0, 0, w, h, x + l.dx, y + l.dy, w * scale, h * scale);
    }
    destroy_bitmap(letters);
    textout_centre_ex(picture, font, "Game 1", 160, y + h * scale + 8, NewsColour, -1);
}

// Draws the title with entry `focus` marked and `chosen` the level that
// Choose level starts.
static void draw_title(BITMAP *picture, int focus, int chosen)
{
    draw_ground(picture);
    draw_name(picture);
    draw_box(picture, 60, FirstRow - 8, 259, FirstRow + Entries * RowStep + 2);
    for (int i = 0; i < Entries; i++) {
        const int y = FirstRow + i * RowStep;
        std::string text = EntryText[i];
        if (i == EntryContinue && !Series.empty())
            text += ": " + Series[continue_level()].Info.Name.substr(0, 12);
        if (i == EntryChoose && !Series.empty())
            text = "< " + Series[chosen].Info.Name.substr(0, 14) + " >";
        draw_menu_row(picture, MarkX, EntryX, y, text.c_str(), i == focus);
    }
    rectfill(picture, 0, 187, 319, 199, 0);
    textout_centre_ex(picture, font, "Up, Down, Enter; Left, Right choose", 160, 190, TextColour,
                      -1);
}

// What a demo behind the title ended with.
enum AttractEnd { AttractNone, AttractPlayed, AttractKey, AttractQuit };

// 1 for a key or a pad button pressed in the last get_input().
static int input_came()
{
    const PadState pad = pad_presses();
    return gKey != 0 || pad.held || pad.up || pad.down || pad.left || pad.right || pad.start;
}

// Reads the shipped demo of series level i (level1.lev's is level1.dem,
// found by the file search); 0 when there is none, or it is damaged, or it
// was recorded on other bytes of the level.
static int shipped_demo(int i, Demo &demo)
{
    std::string name = Series[i].File;
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const size_t dot = name.rfind('.');
    name = (dot == std::string::npos ? name : name.substr(0, dot)) + ".dem";
    FILE *F = open_regular_file(find_data_file(name.c_str()).c_str());
    if (!F) return 0;
    std::vector<uint8_t> bytes;
    for (int c; (c = fgetc(F)) != EOF && bytes.size() < (1u << 20);)
        bytes.push_back(static_cast<uint8_t>(c));
    fclose(F);
    if (!decode_demo(bytes, name.c_str(), demo).empty()) return 0;
    return Series[i].Ok && demo.level_hash == Series[i].Info.Hash;
}

// Plays the shipped demo of series level i behind the game's name, to its
// end or the level's, or until a key or a pad button.
static int attract_demo(int i)
{
    Demo demo;
    if (!shipped_demo(i, demo)) return AttractNone;
    // Played unchecked: a difference is no reason to end the program here.
    demo.checksums.clear();
    unload_level();
    load_level(Series[i].Path.c_str());
    start_play_state();
    LevelData.yoff = 0;
    Player.jump = 0;
    JumpPathNum = 0;
    clear(Vir1);
    play_demo(demo);
    PlayPaused = 0;
    int end = AttractPlayed;
    for (;;) {
        gKey = 0;
        get_input();
        if (gKey == KeyEscape && escape_is_close()) {
            end = AttractQuit;
            break;
        }
        if (input_came()) {
            end = AttractKey;
            break;
        }
        if (!demo_frame_input()) break;
        play_frame();
        demo_frame_end();
        if (level_complete()) break;
        BITMAP *picture = overlay_picture();
        blit(Vir1, picture, 0, 0, 0, 0, 320, 200);
        draw_name(picture);
        rectfill(picture, 0, 187, 319, 199, 0);
        textout_centre_ex(picture, font, "Press a key", 160, 190, TextColour, -1);
        show_frame(picture);
    }
    stop_demo();
    PlayPaused = 1;
    clear_keys();
    return end;
}

// The attract mode: the shipped demos behind the title one after another
// until a key or a pad button; 0 when the player quit meanwhile.
static int attract_mode()
{
    for (;;) {
        int played = 0;
        for (int i = 0; i < (int)Series.size(); i++) {
            const int end = attract_demo(i);
            if (end == AttractQuit) return 0;
            if (end == AttractKey) return 1;
            played += end == AttractPlayed;
        }
        if (!played) return 1;
    }
}

// Reads one pass's input, as play reads it.
static void take_input()
{
    wait_while_paused();
    gKey = 0;
    get_input();
}

int title_screen()
{
    BITMAP *picture = overlay_picture();
    refresh_series();
    PlayPaused = 1;
    clear_keys();
    int focus = 0, chosen = SeriesLevel >= 0 ? SeriesLevel : 0, redraw = 1, choice = -1;
    if (!Series.empty() && !series_level_open(chosen)) chosen = next_open(chosen, 1);
    auto idle = std::chrono::steady_clock::now();
    while (choice < 0) {
        if (!page_open() &&
            std::chrono::steady_clock::now() - idle >= std::chrono::milliseconds(AttractMs)) {
            if (!attract_mode()) {
                choice = TitleQuit;
                break;
            }
            idle = std::chrono::steady_clock::now();
            redraw = 1;
            continue;
        }
        if (redraw) {
            draw_title(picture, focus, chosen);
            blit(picture, Vir1, 0, 0, 0, 0, 320, 200);
            redraw = 0;
        }
        show_frame(picture);
        take_input();
        if (input_came()) idle = std::chrono::steady_clock::now();
        if (page_open()) {
            page_pass();
            redraw = !page_open();
            continue;
        }
        if (gKey == KeyEscape) {
            choice = TitleQuit;
            break;
        }
        const int command = menu_command(0);
        const int before = focus, was = chosen;
        move_row(command, Entries, &focus);
        if (focus == EntryChoose && !Series.empty() &&
            (command == MenuLeft || command == MenuRight))
            chosen = next_open(chosen, command == MenuRight ? 1 : -1);
        redraw = focus != before || chosen != was;
        if (command != MenuChoose) continue;
        switch (focus) {
        case EntryContinue:
            SeriesLevel = continue_level();
            choice = TitlePlay;
            break;
        case EntryNewGame:
            SeriesLevel = next_open(-1, 1);
            choice = TitlePlay;
            break;
        case EntryChoose:
            SeriesLevel = chosen;
            choice = TitlePlay;
            break;
        case EntryControls: open_settings_page(ControlsPage); break;
        case EntrySound: open_settings_page(SoundPage); break;
        case EntryQuit: choice = TitleQuit; break;
        }
        if (page_open()) page_pass();
    }
    close_page();
    pause_requests();
    PlayPaused = 0;
    return choice;
}

int level_intro_card()
{
    if (SeriesLevel < 0 || SeriesLevel >= (int)Series.size()) return 1;
    BITMAP *picture = overlay_picture();
    draw_ground(picture);
    draw_box(picture, 60, 70, 259, 129);
    char number[32];
    snprintf(number, sizeof number, "Level %d", SeriesLevel + 1);
    textout_centre_ex(picture, font, number, 160, 84, TitleColour, -1);
    textout_centre_ex(picture, font, Series[SeriesLevel].Info.Name.c_str(), 160, 104, TextColour,
                      -1);
    PlayPaused = 1;
    clear_keys();
    const auto shown = std::chrono::steady_clock::now();
    int on = 1;
    while (std::chrono::steady_clock::now() - shown < std::chrono::seconds(1)) {
        show_frame(picture);
        gKey = 0;
        get_input();
        if (gKey == KeyEscape) {
            on = 0;
            break;
        }
        if (gKey || menu_command(1) != MenuNone) break;
    }
    pause_requests();
    PlayPaused = 0;
    return on;
}
