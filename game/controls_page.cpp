// The Controls page: the bindings shown, chosen, changed and written back.
#include "game/controls_page.h"

#include <cstring>
#include <string>

#include "game/menukeys.h"
#include "game/overlay.h"
#include "level/globals.h"
#include "play/controls.h"
#include "shell/bindings.h"
#include "shell/input.h"
#include "shell/keycodes.h"
#include "shell/settings.h"

// The rows: each action's keys, then its pad inputs; then the two entries.
enum { ResetRow = ActionCount * 2, BackRow, RowCount };

// The focused row; whether a key or a pad input is awaited for it (2 on
// its first pass), and the pad inputs held when the wait began (they bind
// only once let go and pressed again); the message under the rows.
static int Focus = 0;
static int Waiting = 0;
static unsigned HeldAtWait = 0;
static std::string Message;

// Ends the wait for a key or a pad input. The keys pressed meanwhile were
// the wait's: their codes still in the key buffer are dropped.
static void end_wait()
{
    if (Waiting) clear_keys();
    Waiting = 0;
    read_every_pad_input(0);
}

void open_controls_page()
{
    Focus = 0;
    end_wait();
    Message.clear();
}

int controls_page_waiting()
{
    return Waiting;
}

const char *controls_page_message()
{
    return Message.c_str();
}

// Takes `code` out of a list, keeping the order of the rest.
static void remove_from(int *list, int code)
{
    int kept = 0;
    for (int i = 0; i < MaxBound && list[i]; i++)
        if (list[i] != code) list[kept++] = list[i];
    while (kept < MaxBound) list[kept++] = 0;
}

// Writes the bindings into the settings file, saying so on the page when
// they hold for this run only.
static void keep_bindings(const char *done)
{
    Message = save_settings() ? done : "Not saved: kept for this run only";
}

int bind_input(int action, int pad, int input)
{
    if (!pad && input == ScanEscape) {
        Message = "Escape quits: it cannot be bound";
        return 0;
    }
    if (!pad && input == ScanF11) {
        Message = "F11 switches fullscreen";
        return 0;
    }
    const int code = pad ? input + 1 : input;
    int(*lists)[MaxBound] = pad ? PadBinding : KeyBinding;
    if (pad && action != ActPause && lists[ActPause][0] == code && lists[ActPause][1] == 0) {
        Message = "The pad needs a button to pause";
        return 0;
    }
    const int first = lists[action][0];
    for (int a = 0; a < ActionCount; a++) remove_from(lists[a], code);
    int *list = lists[action];
    memset(list, 0, sizeof(int) * MaxBound);
    list[0] = code;
    if (first != code) list[1] = first;
    keep_bindings("");
    return 1;
}

// Starts waiting for a key or a pad input for the focused row; every pad
// input is read from the next frame on, and what is held then is the wait's
// start.
static void start_wait()
{
    Waiting = 2;
    read_every_pad_input(1);
    take_key_press(nullptr);
    pause_requests();
    Message = Focus % 2 ? "Press a pad button; Escape cancels" : "Press a key; Escape cancels";
}

// One pass of the wait: the key or the pad input pressed binds; Escape
// cancels; the keys that are the game's own are refused.
static void take_wait()
{
    const int action = Focus / 2, pad = Focus % 2;
    int alt = 0;
    const int scan = take_key_press(&alt);
    const int paused = pause_requests();
    if (Waiting == 2) {
        HeldAtWait = pad_held();
        Waiting = 1;
    }
    HeldAtWait &= pad_held();
    const unsigned fresh = pad_held() & ~HeldAtWait;
    if (scan == ScanEscape) {
        end_wait();
        Message.clear();
    } else if (gKey == KeyEscape) {
        // The window's close button (or a stop signal): the wait ends, and
        // the close is asked for again for the loop to take.
        end_wait();
        request_close();
    } else if (pad && fresh) {
        int input = 0;
        while (!(fresh & pad_bit(input))) input++;
        if (bind_input(action, 1, input)) end_wait();
    } else if (!pad && scan == ScanEnter && alt) {
        Message = "Alt+Enter switches fullscreen";
    } else if (!pad && scan) {
        if (bind_input(action, 0, scan)) end_wait();
    } else if (!pad && paused) {
        Message = "Pause always pauses";
    } else if (!pad && gKey && (gKey >> 8) == 0) {
        Message = "That scan cannot be bound";
    }
}

int controls_page_input()
{
    if (Waiting) {
        take_wait();
        return 0;
    }
    const int command = menu_command(0);
    move_row(command, RowCount, &Focus);
    switch (command) {
    case MenuBack: return 1;
    case MenuChoose:
        if (Focus == BackRow) return 1;
        if (Focus == ResetRow) {
            default_bindings();
            keep_bindings("Defaults restored");
        } else {
            start_wait();
        }
        break;
    }
    return 0;
}

// The names on one row: the keys (the Pause key last on the pause's), or
// the pad inputs.
static std::string row_text(int action, int pad)
{
    std::string text;
    const int *list = pad ? PadBinding[action] : KeyBinding[action];
    for (int i = 0; i < MaxBound && list[i]; i++) {
        if (i) text += ", ";
        text += pad ? pad_input_label(list[i] - 1) : key_name(list[i]);
    }
    if (!pad && action == ActPause) text += text.empty() ? "Pause" : ", Pause";
    return text.empty() ? std::string("-") : text;
}

// The page's box, title, rows and message.
static const int Top = 14, FirstRow = 34, ActionStep = 22, RowStep = 10;
static const int MarkX = 6, NameX = 16, KindX = 72, ValueX = 108;

void draw_controls_page(BITMAP *picture)
{
    draw_box(picture, 4, Top, 315, 193);
    textout_centre_ex(picture, font, "Controls", 160, Top + 8, TitleColour, -1);
    for (int row = 0; row < ActionCount * 2; row++) {
        const int action = row / 2, pad = row % 2;
        const int y = FirstRow + action * ActionStep + pad * RowStep;
        if (!pad) textout_ex(picture, font, action_name(action), NameX, y, TextColour, -1);
        const int colour =
            draw_menu_row(picture, KindX - 10, KindX, y, pad ? "Pad" : "Keys", row == Focus);
        const std::string text = row == Focus && Waiting ? "..." : row_text(action, pad);
        textout_ex(picture, font, text.substr(0, 25).c_str(), ValueX, y, colour, -1);
    }
    const int y = FirstRow + ActionCount * ActionStep + 4;
    const char *entries[] = {"Reset to defaults", "Back"};
    for (int i = 0; i < 2; i++)
        draw_menu_row(picture, MarkX, NameX, y + i * 12, entries[i], ResetRow + i == Focus);
    if (!Message.empty())
        textout_centre_ex(picture, font, Message.c_str(), 160, 178, TextColour, -1);
}
