// The actions' keys and pad inputs, their defaults and their names.
#include "shell/bindings.h"

#include <SDL.h>
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "shell/keycodes.h"
#include "shell/regular_file.h"

// Keeps two tables of bindings, keys and pad inputs, and turns their rows into text and back. A
// row is a list of up to MaxBound codes that ends at its first 0 or when full; keys are stored as
// scan codes and pad inputs as their index plus one. The tables are filled with the defaults
// during static initialization. parse_binding and format_binding work on a caller's list in the
// same form, while pad_mask and the key_bound functions read the tables directly.
int KeyBinding[ActionCount][MaxBound];
int PadBinding[ActionCount][MaxBound];

// PadNames is indexed by these values, so its button rows have to follow SDL's order.
static_assert((int)PadButtonCount == (int)SDL_CONTROLLER_BUTTON_MAX, "the pad's buttons are SDL's");
// Each input takes one bit of the word pad_mask returns, so a 33rd would have none.
static_assert(PadInputCount <= 32, "a mask of held inputs is one word");

// The game's own keys and pad inputs of each action.
static const int DefaultKeys[ActionCount][MaxBound] = {
    {ScanLeft, ScanS}, {ScanRight, ScanF}, {ScanUp, ScanE}, {ScanP}};
// The + 1 keeps the input numbered 0 apart from the 0 that ends a list.
static const int DefaultPad[ActionCount][MaxBound] = {{PadDpadLeft + 1, PadStickLeft + 1},
                                                      {PadDpadRight + 1, PadStickRight + 1},
                                                      {PadSouth + 1},
                                                      {PadStart + 1}};

// Each pad input's name in the settings file and on the pages. The
// buttons' names are SDL's; the sticks' halves are written as SDL's
// mappings write half axes.
struct PadName {
    const char *name;
    const char *label;
};
// Rows stand in input order: pad_of_name returns the row's index plus one, so a moved row changes
// what its name binds.
static const PadName PadNames[PadInputCount] = {
    {"a", "South"},
    {"b", "East"},
    {"x", "West"},
    {"y", "North"},
    {"back", "Back"},
    {"guide", "Guide"},
    {"start", "Start"},
    {"leftstick", "Stick press"},
    {"rightstick", "R-stick press"},
    {"leftshoulder", "L-shoulder"},
    {"rightshoulder", "R-shoulder"},
    {"dpup", "D-pad up"},
    {"dpdown", "D-pad down"},
    {"dpleft", "D-pad left"},
    {"dpright", "D-pad right"},
    {"misc1", "Misc"},
    {"paddle1", "Paddle 1"},
    {"paddle2", "Paddle 2"},
    {"paddle3", "Paddle 3"},
    {"paddle4", "Paddle 4"},
    {"touchpad", "Touchpad"},
    {"-leftx", "Stick left"},
    {"+leftx", "Stick right"},
    {"-lefty", "Stick up"},
    {"+lefty", "Stick down"},
    {"-rightx", "R-stick left"},
    {"+rightx", "R-stick right"},
    {"-righty", "R-stick up"},
    {"+righty", "R-stick down"},
    {"lefttrigger", "L-trigger"},
    {"righttrigger", "R-trigger"},
};

// The face buttons also go by their places.
static const PadName PlaceNames[] = {{"south", "a"}, {"east", "b"}, {"west", "x"}, {"north", "y"}};

const char *action_name(int action)
{
    static const char *const Names[ActionCount] = {"Left", "Right", "Jump", "Pause"};
    return action >= 0 && action < ActionCount ? Names[action] : "";
}

void default_binding(int action, int pad, int *list)
{
    // The whole row is copied, trailing zeros included, so nothing of a longer earlier list
    // survives. The action is not range-checked here.
    memcpy(list, pad ? DefaultPad[action] : DefaultKeys[action], sizeof(int) * MaxBound);
}

void default_bindings()
{
    for (int a = 0; a < ActionCount; a++) {
        default_binding(a, 0, KeyBinding[a]);
        default_binding(a, 1, PadBinding[a]);
    }
}

// The bindings start as the defaults, before any settings file is read.
[[maybe_unused]] static const int DefaultsSet = (default_bindings(), 1);

int reserved_key(int scancode)
{
    return scancode == ScanEscape || scancode == ScanF11;
}

unsigned pad_mask(int action)
{
    unsigned mask = 0;
    // pad_bit takes the plain input, hence the - 1 on the stored code.
    for (int i = 0; i < MaxBound && PadBinding[action][i]; i++)
        mask |= pad_bit(PadBinding[action][i] - 1);
    return mask;
}

int key_bound(int action, int scancode)
{
    // The walk stops at the first 0, so scan code 0 counts as unbound.
    for (int i = 0; i < MaxBound && KeyBinding[action][i]; i++)
        if (KeyBinding[action][i] == scancode) return 1;
    return 0;
}

int key_bound_anywhere(int scancode)
{
    for (int a = 0; a < ActionCount; a++)
        if (key_bound(a, scancode)) return 1;
    return 0;
}

std::string key_name(int scancode)
{
    // SDL names this key ",", which parse_binding would take for a separator; key_of_name turns
    // the word back into 0x33.
    if (scancode == 0x33) return "Comma";
    const SDL_Keycode key = key_of_scancode(scancode);
    return key == SDLK_UNKNOWN ? "" : SDL_GetKeyName(key);
}

std::string pad_input_name(int input)
{
    return input >= 0 && input < PadInputCount ? PadNames[input].name : "";
}

const char *pad_input_label(int input)
{
    return input >= 0 && input < PadInputCount ? PadNames[input].label : "";
}

// The scan code of a key's name, 0 for none.
static int key_of_name(const std::string &name)
{
    if (strcasecmp(name.c_str(), "Comma") == 0) return 0x33;
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    return key == SDLK_UNKNOWN ? 0 : pc_scancode(key);
}

// The pad input of a name, PadInput + 1; 0 for none.
static int pad_of_name(std::string name)
{
    // A place name is first swapped for the button's file name, held here in label: "South"
    // becomes "a", found at index 0 and returned as 1.
    for (const PadName &p : PlaceNames)
        if (strcasecmp(name.c_str(), p.name) == 0) name = p.label;
    for (int i = 0; i < PadInputCount; i++)
        if (strcasecmp(name.c_str(), PadNames[i].name) == 0) return i + 1;
    return 0;
}

int parse_binding(const char *text, int pad, int *list)
{
    // Names are gathered here first, so a refused text leaves the caller's list as it was.
    int found[MaxBound] = {};
    int n = 0;
    const std::string all = trimmed(text);
    // Each name between two commas (an empty text is an empty list).
    for (size_t at = 0; !all.empty() && at <= all.size();) {
        size_t end = all.find(',', at);
        if (end == std::string::npos) end = all.size();
        const std::string name = trimmed(all.substr(at, end - at));
        const int code = pad ? pad_of_name(name) : key_of_name(name);
        // One unknown, empty or reserved name refuses the whole text. "a," fails too: at reaches
        // 2, equal to the size, and the empty name after the comma is still looked up.
        if (code == 0 || (!pad && reserved_key(code))) return 0;
        // A repeat is dropped before the room is checked, so naming an input twice cannot overfill
        // the list.
        if (std::find(found, found + n, code) == found + n) {
            if (n == MaxBound) return 0;
            found[n++] = code;
        }
        at = end + 1;
    }
    memcpy(list, found, sizeof found);
    return 1;
}

std::string format_binding(const int *list, int pad)
{
    std::string text;
    for (int i = 0; i < MaxBound && list[i]; i++) {
        if (i) text += ", ";
        // Pad codes go back to plain inputs for the lookup: the default jump list, PadSouth + 1,
        // is written as "a".
        text += pad ? pad_input_name(list[i] - 1) : key_name(list[i]);
    }
    return text;
}
