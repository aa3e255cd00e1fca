// The tool bar's labels and actions, and the kind changes by mouse button.
#include "editor/toolbar.h"

#include <allegro.h>

#include <cstring>
#include <string>

#include "editor/palette.h"
#include "editor/pointer.h"
#include "editor/select.h"
#include "editor/state.h"
#include "editor/view.h"
#include "level/globals.h"
#include "shell/present.h"

static const char ToolBarText[] = "T <->  E <->  I <-> PS Delete Exit";

// Steps a kind index by +1 or -1 within 0 .. count - 1, cyclically.
static void cycle(int &kind, int step, int count)
{
    kind = (kind + step + count) % count;
}

void step_kind(int step)
{
    switch (ItemType) {
    case 0: cycle(ActiveTexture, step, BlockTextureCount); break;
    case 1: cycle(ActiveEnemy, step, EnemyTextureCount); break;
    case 2: cycle(ActiveItem, step, ItemTextureCount); break;
    }
}

// Chooses a tool and leaves delete mode and the select tool; an open
// palette shows the tool's kinds.
static void choose(int tool)
{
    if (Selecting) select_tool(0);
    ItemType = tool;
    Delete = 0;
    if (Panel == PalettePanel && tool < 3) show_palette_kinds(tool);
}

// The labels' actions, one a line.
// clang-format off
static void exit_label() { Delete = 0; done = 1; }
static void delete_label() { if (Selecting) select_tool(0); Delete = 1; }
static void ps_label() { choose(3); }
static void block_back() { choose(0); step_kind(-1); }
static void block_on() { choose(0); step_kind(1); }
static void block_first() { choose(0); ActiveTexture = 0; }
static void block_tool() { choose(0); }
static void enemy_back() { choose(1); step_kind(-1); }
static void enemy_on() { choose(1); step_kind(1); }
static void enemy_first() { choose(1); ActiveEnemy = 0; }
static void enemy_tool() { choose(1); }
static void item_back() { choose(2); step_kind(-1); }
static void item_on() { choose(2); step_kind(1); }
static void item_first() { choose(2); ActiveItem = 0; }
static void item_tool() { choose(2); }
// clang-format on

struct ToolLabel {
    int x;            // column where the label is drawn
    const char *text; // the label, 8 pixels a character
    void (*action)();
};

// The labels in the order they are tested.
static const ToolLabel Labels[] = {
    {240, "Exit", exit_label}, {184, "Delete", delete_label}, {160, "PS", ps_label},
    {16, "<", block_back},     {32, ">", block_on},           {24, "-", block_first},
    {0, "T", block_tool},      {72, "<", enemy_back},         {88, ">", enemy_on},
    {80, "-", enemy_first},    {56, "E", enemy_tool},         {128, "<", item_back},
    {144, ">", item_on},       {136, "-", item_first},        {112, "I", item_tool},
};

// Passes left until a message in the tool bar row gives way to the tool bar.
static int NoticePasses = 0;
// The last message shown there.
static std::string NoticeText;

void draw_tool_bar()
{
    textout_ex(Canvas, font, ToolBarText, 0, 0, 250, 0);
}

void restore_tool_bar()
{
    rectfill(Canvas, 0, 0, 319, 7, 0);
    draw_tool_bar();
    NoticePasses = 0;
}

void show_notice(const char *text)
{
    rectfill(Canvas, 0, 0, 319, 7, 0);
    textout_ex(Canvas, font, text, 0, 0, 240, 0);
    NoticePasses = 210;
    NoticeText = text;
}

const std::string &notice_text()
{
    return NoticeText;
}

int notice_pass()
{
    return NoticePasses > 0 && --NoticePasses == 0;
}

int notice_shown()
{
    return NoticePasses > 0;
}

// A label is hit right of its first column up to its last one.
static int label_hit(const ToolLabel &l)
{
    int last = l.x + 8 * (int)strlen(l.text) - 1;
    return pointer_x() > l.x && pointer_x() <= last;
}

// Highlights the label, runs its action, waits for the release, unhighlights.
static void press_label(const ToolLabel &l)
{
    restore_tool_bar();
    textout_ex(Canvas, font, l.text, l.x, 0, 240, 0);
    view_copy();
    l.action();
    wait_release(1);
    draw_tool_bar();
}

void tool_bar()
{
    for (const ToolLabel &l : Labels)
        if (label_hit(l) && draw == 0 && pointer_b() == 1) press_label(l);
}

void right_button()
{
    if (pointer_b() != 2 || draw != 1 || Delete) return;
    if (ItemType < 3) {
        step_kind(1);
        restore_pointer_sprite();
    }
    wait_release(2);
}

void middle_button()
{
    if (pointer_b() != 4 || draw != 1 || Delete) return;
    if (ItemType < 3) {
        step_kind(-1);
        restore_pointer_sprite();
    }
    wait_release(4);
}
