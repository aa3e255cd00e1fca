// The level properties page.
#include "editor/properties.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/picture.h"
#include "editor/pointer.h"
#include "editor/records.h"
#include "editor/state.h"
#include "editor/undo.h"
#include "editor/view.h"
#include "level/globals.h"
#include "level/levelfile.h"
#include "level/levelmemory.h"
#include "shell/keycodes.h"
#include "shell/present.h"

// The page's box over the view, and its colours.
static const int BoxX = 8, BoxY = 50, BoxW = 304, BoxH = 100;
static const int TextColour = 250, FocusColour = 240, BoxColour = 0;

// The fields as typed: name, width, height; the field in focus.
static std::string Field[3];
// Index into Field, kept within 0 to 2 by the modulo steps in properties_key().
static int Focus = 0;
static std::string Message;

static const char *const KindName[3] = {"block", "enemy", "item"};

void open_properties()
{
    // The fields are copies, so typing leaves the level alone until Enter runs apply_properties().
    Field[0] = LevelData.Name;
    Field[1] = std::to_string(LevelData.Length);
    Field[2] = std::to_string(LevelData.Height);
    Focus = 0;
    Message.clear();
    // Panel is set before the sprite is chosen, because sprite_shows_tool() reads it; closing
    // keeps the same order.
    Panel = PropertiesPanel;
    restore_pointer_sprite();
}

void close_properties()
{
    Panel = NoPanel;
    restore_pointer_sprite();
}

const std::string &properties_message()
{
    return Message;
}

// "block 3 at 400,20": the first object that a level of length x height
// would cut off, or put a patrol stop of outside, with how many more; ""
// when none.
static std::string cut_off(unsigned long length, unsigned long height)
{
    std::string first;
    unsigned long more = 0;
    // Keeps the first text and counts the rest, so three hits read "block 3 at 400,20 and 2 more".
    auto out = [&](const std::string &what) {
        if (first.empty())
            first = what;
        else
            more++;
    };
    char text[64];
    for (int kind = 0; kind < 3; kind++)
        for (unsigned i = 0; i < object_count(kind); i++) {
            const TItemPos &o = object_array(kind)[i];
            const TRect r = object_rect(kind, o);
            // The 0 in the max keeps two negative stops from becoming huge unsigned numbers in the
            // cast.
            const bool stops =
                kind == 1 && r.w > 0 &&
                (static_cast<unsigned long>(std::max({o.Stop1x, o.Stop2x, 0})) > length);
            // An empty box belongs to a record of no known kind; it covers nothing, so no size can
            // cut it off.
            if (r.w == 0 && r.h == 0) continue;
            if (static_cast<unsigned long>(r.x + r.w) > length ||
                static_cast<unsigned long>(r.y + r.h) > height || stops) {
                snprintf(text, sizeof text, "%s %d at %d,%d", KindName[kind], o.ident, r.x, r.y);
                out(text);
            }
        }
    // The player start is no record of the three sections, so it is tested by itself.
    const TRect s = start_rect();
    if (static_cast<unsigned long>(s.x + s.w) > length ||
        static_cast<unsigned long>(s.y + s.h) > height) {
        snprintf(text, sizeof text, "the player start at %d,%d", s.x, s.y);
        out(text);
    }
    if (more) first += " and " + std::to_string(more) + " more";
    return first;
}

// "1.2 MB" or "640 KB".
static std::string bytes_text(unsigned long long bytes)
{
    char text[32];
    // Whole kilobytes are rounded up: 1500 bytes give "2 KB", while 1572864 bytes give "1.5 MB".
    if (bytes >= 1024ull * 1024)
        snprintf(text, sizeof text, "%.1f MB", bytes / (1024.0 * 1024.0));
    else
        snprintf(text, sizeof text, "%llu KB", (bytes + 1023) / 1024);
    return text;
}

// Every check comes before the first write to the level, and the first one that fails gives the
// message. An empty name is no error: it keeps the old one.
std::string apply_properties(const std::string &name, unsigned long length, unsigned long height)
{
    // An emptied size field arrives here as 0 and is refused.
    if (length < 1 || height < 1 || length > 65535 || height > 65535)
        return "Width and height are 1 to 65535!";
    if (name.find('\n') != std::string::npos || name.size() > 19) return "At most 19 characters!";
    const std::string cut = cut_off(length, height);
    if (!cut.empty()) return "Cuts off " + cut + "!";
    // The editor's and play's needs are added, so the level must fit with both counted together.
    const unsigned long records = level_records();
    if (!level_fits_memory(editor_level_bytes(length, height, records) +
                           play_level_bytes(length, height, records)))
        return "Too little memory for " + std::to_string(length) + " x " + std::to_string(height) +
               "!";
    const int resized = length != LevelData.Length || height != LevelData.Height;
    const int renamed = !name.empty() && name != LevelData.Name;
    if (!resized && !renamed) return "";
    char old[20];
    // The old name and size are saved before the resize and the memset, since the undo step needs
    // them.
    memcpy(old, LevelData.Name, sizeof old);
    const unsigned old_length = LevelData.Length, old_height = LevelData.Height;
    if (resized && !resize_picture(length, height)) return "Too little memory to resize the level!";
    if (renamed) {
        // Clearing the whole array first leaves a zero after the name, which is 19 characters at
        // most.
        memset(LevelData.Name, 0, sizeof LevelData.Name);
        memcpy(LevelData.Name, name.data(), name.size());
    }
    // The size and the name in one step of the undo record.
    if (resized)
        properties_done(old_length, old_height, old);
    else
        rename_done(old);
    // Pulls the view back inside a smaller level: at length 400 xoff is at most 80, and at 320 or
    // less it is 0. The view is 190 rows high, as the tool bar takes the top 10.
    LevelData.xoff = std::min<unsigned>(LevelData.xoff, length > 320 ? length - 320 : 0);
    LevelData.yoff = std::min<unsigned>(LevelData.yoff, height > 190 ? height - 190 : 0);
    view_copy();
    return "";
}

void properties_key()
{
    // The low byte is the character and the rest the scan code; the arrow keys are told by a
    // character of 0.
    const int c = gKey & 0xFF, scan = gKey >> 8;
    std::string &f = Field[Focus];
    if (gKey == KeyEscape) {
        close_properties();
    } else if (gKey == KeyEnter) {
        // A refusal keeps the page open with the typed text, so it can be corrected.
        Message = apply_properties(Field[0], strtoul(Field[1].c_str(), nullptr, 10),
                                   strtoul(Field[2].c_str(), nullptr, 10));
        if (Message.empty()) close_properties();
    } else if (gKey == KeyTab || (c == 0 && scan == ScanDown)) {
        Focus = (Focus + 1) % 3;
    } else if (c == 0 && scan == ScanUp) {
        // Adding 2 steps back one field without going negative: 0 goes to 2, and 2 to 1.
        Focus = (Focus + 2) % 3;
    } else if (gKey == KeyBackspace) {
        if (!f.empty()) f.pop_back();
    } else if (Focus == 0 ? (c >= 32 && c < 127 && f.size() < 19)
                          : (c >= '0' && c <= '9' && f.size() < 5)) {
        // Five digits allow up to 99999; sizes above 65535 are left for apply_properties() to
        // refuse.
        f += static_cast<char>(c);
    }
}

void draw_properties(BITMAP *frame)
{
    rectfill(frame, BoxX, BoxY, BoxX + BoxW - 1, BoxY + BoxH - 1, BoxColour);
    rect(frame, BoxX, BoxY, BoxX + BoxW - 1, BoxY + BoxH - 1, TextColour);
    const int x = BoxX + 8;
    textout_ex(frame, font, "Level properties", x, BoxY + 6, TextColour, -1);
    static const char *const Label[3] = {"Name:   ", "Width:  ", "Height: "};
    for (int i = 0; i < 3; i++) {
        const std::string line = Label[i] + Field[i] + (i == Focus ? "_" : "");
        textout_ex(frame, font, line.c_str(), x, BoxY + 22 + 10 * i,
                   i == Focus ? FocusColour : TextColour, -1);
    }
    // Reads the typed sizes, not the level's, so the memory line follows each key before Enter.
    const unsigned long w = strtoul(Field[1].c_str(), nullptr, 10),
                        h = strtoul(Field[2].c_str(), nullptr, 10);
    const unsigned long records = level_records();
    std::string memory = "Memory: " + bytes_text(editor_level_bytes(w, h, records)) + ", in play " +
                         bytes_text(play_level_bytes(w, h, records));
    textout_ex(frame, font, memory.c_str(), x, BoxY + 56, TextColour, -1);
    // Cut to 36 characters, which at the font's 8 pixels each take 288 and stay inside the box.
    if (!Message.empty())
        textout_ex(frame, font, Message.substr(0, 36).c_str(), x, BoxY + 70, FocusColour, -1);
    textout_ex(frame, font, "Tab: next  Enter: keep  Esc: close", x, BoxY + 86, TextColour, -1);
}
