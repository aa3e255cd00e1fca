// The pause menu: its entries, its one table of pages (the settings pages
// among them), its keys and its passes.
#include "game/menu.h"
#include "game/loop.h"

#include <allegro.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "game/collections.h"
#include "game/controls_page.h"
#include "game/menukeys.h"
#include "game/overlay.h"
#include "game/pause.h"
#include "game/records.h"
#include "game/series.h"
#include "game/sound_page.h"
#include "level/globals.h"
#include "play/options.h"
#include "play/play.h"
#include "play/stats.h"
#include "shell/exits.h"
#include "shell/keycodes.h"

// One entry of the menu's first page: its text, whether it is offered
// now, and what choosing it does (1: the frame loop ends).
struct TMenuEntry {
    const char *Text;
    int (*Offered)();
    int (*Choose)();
};

// One page: how it is drawn over the paused view (its entry `focus`
// marked) and the page that Backspace goes back to (-1: none). A page of
// the menu's own has entries: how many, and what choosing entry i does (1:
// the frame loop ends). A settings page keeps its own rows and takes its
// own input: how it opens, its pass's input (1: it is left) and whether it
// takes every key now (null: never); it stands over the menu's page or the
// title, which it goes back to.
struct TMenuPage {
    void (*Draw)(BITMAP *picture, int focus);
    int Back;
    int (*Count)();
    int (*Choose)(int i);
    void (*Open)();
    int (*Input)();
    int (*TakesKeys)();
};

// The menu's state: the pause it belongs to, its page and focused entry,
// the first row shown of a long list, and its picture and whether that is
// to be drawn again.
static unsigned OpenPause = 0;
static int MenuOpen = 0;
static int Page = MainPage;
static int Focus = 0;
static int ListTop = 0;
// The entry focused again when Backspace or Back leaves a page.
static int BackFocus = 0;
static int Redraw = 1;
// Why the level chosen cannot be played, shown under the level choice
// until the focus moves.
static std::string LockedWhy;

static void open_page(int page, int focus);

static int always()
{
    return 1;
}

static int not_in_test_play()
{
    return !play_options().test_play;
}

static int resume()
{
    end_key_pause();
    return 0;
}

static int restart()
{
    PlayEnd = EndRestart;
    return 1;
}

static int choose_level()
{
    find_collections();
    Shown = Playing;
    refresh_series();
    BackFocus = Focus;
    open_page(LevelsPage, SeriesLevel >= 0 ? SeriesLevel : 0);
    return 0;
}

// The settings pages: the menu stays on its first page, the entry focused,
// for when the page is left.
static int controls()
{
    open_settings_page(ControlsPage);
    return 0;
}

static int sound()
{
    open_settings_page(SoundPage);
    return 0;
}

// Quit asks first: the question's page, on "No".
static int quit()
{
    BackFocus = Focus;
    open_page(QuitPage, 0);
    return 0;
}

static const TMenuEntry Entries[] = {
    {"Resume", always, resume},
    {"Restart level", always, restart},
    {"Choose level", not_in_test_play, choose_level},
    {"Controls", always, controls},
    {"Sound", always, sound},
    {"Quit", always, quit},
};

// The entry of the table that is the i-th one offered now, or null.
static const TMenuEntry *offered_entry(int i)
{
    for (const TMenuEntry &e : Entries)
        if (e.Offered() && i-- == 0) return &e;
    return nullptr;
}

static int main_count()
{
    int n = 0;
    while (offered_entry(n)) n++;
    return n;
}

// The first page's box, its first row and the rows' step; the box is wide
// enough for the longest entry with a margin on each side, centred.
static const int MainTop = 88, MainRow = 120, RowStep = 12;
static const int MainLeft = 88, MainRight = 231, MarkLeft = 102, EntryLeft = 114;

static void draw_main(BITMAP *picture, int focus)
{
    const int n = main_count();
    draw_box(picture, MainLeft, MainTop, MainRight, MainRow + n * RowStep + 4);
    draw_paused(picture);
    for (int i = 0; i < n; i++)
        draw_menu_row(picture, MarkLeft, EntryLeft, MainRow + i * RowStep, offered_entry(i)->Text,
                      i == focus);
}

static int main_choose(int i)
{
    return offered_entry(i)->Choose();
}

// The level choice: a row for each level of the series, then "Back".
static const int ListRows = 9;
static const int ListTitle = 20, ListHead = 36, ListFirst = 50;
static const int MarkX = 10, NameX = 20, TimeX = 180, ScoreX = 260;

static int levels_count()
{
    return static_cast<int>(Series.size()) + 1;
}

// Draws level i's row at y: its name, and its best time and best score or
// why it cannot be chosen.
static void draw_level_row(BITMAP *picture, int i, int y, int focused)
{
    const TSeriesLevel &level = Series[i];
    const int open = collection_level_open(i);
    const std::string name = level.Ok ? level.Info.Name : level.File.substr(0, 19);
    const int colour =
        draw_menu_row(picture, MarkX, NameX, y, name.c_str(), focused, open ? -1 : DimColour);
    const TLevelRecord *r = level.Ok ? find_record(level.Info.Hash) : nullptr;
    char score[24] = "-";
    if (!level.Ok) {
        textout_ex(picture, font, "no level", TimeX, y, colour, -1);
        return;
    }
    if (!open) {
        textout_ex(picture, font, "locked", TimeX, y, colour, -1);
        return;
    }
    const int done = r && r->Completed;
    if (done) snprintf(score, sizeof score, "%lu", r->BestScore);
    textout_ex(picture, font, done ? game_time(r->BestTime).text : "-:--.--", TimeX, y, colour, -1);
    textout_ex(picture, font, score, ScoreX, y, colour, -1);
}

static void draw_levels(BITMAP *picture, int focus)
{
    const int count = levels_count();
    const int rows = count < ListRows + 1 ? count : ListRows + 1;
    const int why = LockedWhy.empty() ? 0 : RowStep + 2;
    draw_box(picture, 4, ListTitle - 8, 315, ListFirst + rows * RowStep + 2 + why);
    if (Collections.size() > 1) {
        // Left and Right show the other collections: My levels, the packs.
        const std::string title = "< " + Collections[Shown].Name.substr(0, 30) + " >";
        textout_centre_ex(picture, font, title.c_str(), 160, ListTitle, TitleColour, -1);
    } else {
        textout_centre_ex(picture, font, "Choose level", 160, ListTitle, TitleColour, -1);
    }
    textout_ex(picture, font, "Level", NameX, ListHead, DimColour, -1);
    textout_ex(picture, font, "Best time", TimeX, ListHead, DimColour, -1);
    textout_ex(picture, font, "Score", ScoreX, ListHead, DimColour, -1);
    const int last = count - 1;
    for (int row = 0; row < rows - 1; row++) {
        const int i = ListTop + row;
        if (i >= last) break;
        draw_level_row(picture, i, ListFirst + row * RowStep, i == focus);
    }
    const int y = ListFirst + (rows - 1) * RowStep;
    draw_menu_row(picture, MarkX, NameX, y, "Back", focus == last);
    if (!LockedWhy.empty())
        textout_centre_ex(picture, font, LockedWhy.c_str(), 160, y + RowStep + 2, NewsColour, -1);
}

static int levels_choose(int i)
{
    if (i == levels_count() - 1) {
        back_to_playing();
        open_page(MainPage, BackFocus);
        return 0;
    }
    if (!collection_level_open(i)) {
        LockedWhy = why_locked(i);
        Redraw = 1;
        return 0;
    }
    play_shown();
    PlayEnd = EndChoose;
    ChosenLevel = i;
    return 1;
}

// The question before Quit ends the run: No (back to the menu) or Yes.
static const int QuitTop = 80, QuitRow = 108;

static int quit_count()
{
    return 2;
}

static void draw_quit(BITMAP *picture, int focus)
{
    draw_box(picture, MainLeft, QuitTop, MainRight, QuitRow + 2 * RowStep + 4);
    textout_centre_ex(picture, font, "Quit the game?", 160, QuitTop + 10, TitleColour, -1);
    const char *answers[] = {"No, play on", "Yes, quit"};
    for (int i = 0; i < 2; i++)
        draw_menu_row(picture, MarkLeft, EntryLeft, QuitRow + i * RowStep, answers[i], i == focus);
}

static int quit_choose(int i)
{
    if (i == 0) {
        open_page(MainPage, BackFocus);
        return 0;
    }
    PlayEnd = EndQuit;
    return 1;
}

// The settings pages draw their own rows, with their own focus.
static void draw_controls(BITMAP *picture, int)
{
    draw_controls_page(picture);
}

static void draw_sound(BITMAP *picture, int)
{
    draw_sound_page(picture);
}

// The pages, in the order of MenuPage.
static const TMenuPage Pages[] = {
    {draw_main, -1, main_count, main_choose, nullptr, nullptr, nullptr},
    {draw_levels, MainPage, levels_count, levels_choose, nullptr, nullptr, nullptr},
    {draw_quit, MainPage, quit_count, quit_choose, nullptr, nullptr, nullptr},
    {draw_controls, -1, nullptr, nullptr, open_controls_page, controls_page_input,
     controls_page_waiting},
    {draw_sound, -1, nullptr, nullptr, open_sound_page, sound_page_input, nullptr},
};
static_assert(std::size(Pages) == SoundPage + 1, "a row of Pages for each MenuPage");

// The settings page open over the menu's page or the title (-1: none), and
// whether it has been shown since it opened.
static int Setting = -1;
static int SettingShown = 0;

void open_settings_page(int page)
{
    Setting = page;
    SettingShown = 0;
    Pages[page].Open();
}

int page_open()
{
    return Setting >= 0;
}

int page_takes_keys()
{
    return Setting >= 0 && Pages[Setting].TakesKeys && Pages[Setting].TakesKeys();
}

int page_pass()
{
    if (SettingShown && Pages[Setting].Input()) {
        close_page();
        return 0;
    }
    BITMAP *picture = overlay_picture();
    blit(Vir1, picture, 0, 0, 0, 0, 320, 200);
    Pages[Setting].Draw(picture, 0);
    show_frame(picture);
    SettingShown = 1;
    wait_while_paused();
    return 1;
}

void close_page()
{
    Setting = -1;
    SettingShown = 0;
}

// Shows page `page` with entry `focus` focused.
static void open_page(int page, int focus)
{
    Page = page;
    Focus = focus;
    ListTop = 0;
    LockedWhy.clear();
    Redraw = 1;
}

// Moves the focus one entry up or down, within the page; a long list
// follows the focus.
static void move_focus(int command)
{
    const int n = Pages[Page].Count();
    if (!move_row(command, n, &Focus)) return;
    LockedWhy.clear();
    if (Focus < ListTop) ListTop = Focus;
    if (Focus >= ListTop + ListRows && Focus < n - 1) ListTop = Focus - ListRows + 1;
    Redraw = 1;
}

// Takes this pass's command; returns 1 when it ends the frame loop.
static int take_command()
{
    const int command = menu_command(0);
    switch (command) {
    case MenuUp:
    case MenuDown: move_focus(command); break;
    case MenuChoose: return Pages[Page].Choose(Focus);
    case MenuBack:
        if (Page == LevelsPage) back_to_playing();
        if (Pages[Page].Back >= 0)
            open_page(Pages[Page].Back, BackFocus);
        else if (gKey == KeyEscape)
            return resume();
        break;
    case MenuLeft:
    case MenuRight:
        if (Page == LevelsPage && Collections.size() > 1) {
            const int n = static_cast<int>(Collections.size());
            show_collection((Shown + (command == MenuLeft ? n - 1 : 1)) % n);
            open_page(LevelsPage, 0);
        }
        break;
    }
    return 0;
}

int pause_menu()
{
    // However the level choice was left, play goes on with its own series.
    if (!key_paused() || Page != LevelsPage) back_to_playing();
    if (!key_paused()) {
        show_pause();
        return 0;
    }
    if (!MenuOpen || OpenPause != pause_number()) {
        MenuOpen = 1;
        OpenPause = pause_number();
        open_page(MainPage, 0);
        close_page();
    } else if (page_open()) {
        if (page_pass()) return 0;
        Redraw = 1;
    } else if (take_command()) {
        return 1;
    }
    // A settings page chosen just now: shown, without this pass's input.
    if (page_open()) {
        page_pass();
        return 0;
    }
    if (!key_paused()) return 0;
    BITMAP *picture = overlay_picture();
    if (Redraw) {
        blit(Vir1, picture, 0, 0, 0, 0, 320, 200);
        Pages[Page].Draw(picture, Focus);
        Redraw = 0;
    } else {
        wait_while_paused();
    }
    show_frame(picture);
    return 0;
}

void reset_menu()
{
    close_page();
    MenuOpen = 0;
    OpenPause = 0;
    open_page(MainPage, 0);
    reset_collections();
}
