// SDL keys to PC (set 1) scan codes and key-buffer characters.
#include "shell/keycodes.h"

#include <allegro.h>

// Translates between SDL key symbols and PC scan codes, and works out modifier flags and
// key-buffer characters for a key press. One static table serves both directions: forward lookup
// takes the entry for the SDL key, while reverse lookup must choose, since several keys share a
// code. The remaining functions are pure tests on the symbol and the modifier mask. Nothing here
// changes state, so calls may come in any order.
struct KeyPair {
    SDL_Keycode sdl;
    int pc;
};

// Row order matters to the reverse lookup where a code occurs twice off the keypad: left Ctrl
// stands before right Ctrl, so 0x1D turns back into the left one; the same holds for Alt and 0x38.
static const KeyPair KeyTable[] = {
    {SDLK_ESCAPE, 0x01},      {SDLK_1, 0x02},           {SDLK_2, 0x03},
    {SDLK_3, 0x04},           {SDLK_4, 0x05},           {SDLK_5, 0x06},
    {SDLK_6, 0x07},           {SDLK_7, 0x08},           {SDLK_8, 0x09},
    {SDLK_9, 0x0A},           {SDLK_0, 0x0B},           {SDLK_MINUS, 0x0C},
    {SDLK_EQUALS, 0x0D},      {SDLK_BACKSPACE, 0x0E},   {SDLK_TAB, 0x0F},
    {SDLK_q, 0x10},           {SDLK_w, 0x11},           {SDLK_e, 0x12},
    {SDLK_r, 0x13},           {SDLK_t, 0x14},           {SDLK_y, 0x15},
    {SDLK_u, 0x16},           {SDLK_i, 0x17},           {SDLK_o, 0x18},
    {SDLK_p, 0x19},           {SDLK_LEFTBRACKET, 0x1A}, {SDLK_RIGHTBRACKET, 0x1B},
    {SDLK_RETURN, 0x1C},      {SDLK_LCTRL, 0x1D},       {SDLK_a, 0x1E},
    {SDLK_s, 0x1F},           {SDLK_d, 0x20},           {SDLK_f, 0x21},
    {SDLK_g, 0x22},           {SDLK_h, 0x23},           {SDLK_j, 0x24},
    {SDLK_k, 0x25},           {SDLK_l, 0x26},           {SDLK_SEMICOLON, 0x27},
    {SDLK_QUOTE, 0x28},       {SDLK_BACKQUOTE, 0x29},   {SDLK_LSHIFT, 0x2A},
    {SDLK_BACKSLASH, 0x2B},   {SDLK_z, 0x2C},           {SDLK_x, 0x2D},
    {SDLK_c, 0x2E},           {SDLK_v, 0x2F},           {SDLK_b, 0x30},
    {SDLK_n, 0x31},           {SDLK_m, 0x32},           {SDLK_COMMA, 0x33},
    {SDLK_PERIOD, 0x34},      {SDLK_SLASH, 0x35},       {SDLK_RSHIFT, 0x36},
    {SDLK_KP_MULTIPLY, 0x37}, {SDLK_LALT, 0x38},        {SDLK_SPACE, 0x39},
    {SDLK_CAPSLOCK, 0x3A},    {SDLK_F1, 0x3B},          {SDLK_F2, 0x3C},
    {SDLK_F3, 0x3D},          {SDLK_F4, 0x3E},          {SDLK_F5, 0x3F},
    {SDLK_F6, 0x40},          {SDLK_F7, 0x41},          {SDLK_F8, 0x42},
    {SDLK_F9, 0x43},          {SDLK_F10, 0x44},         {SDLK_NUMLOCKCLEAR, 0x45},
    {SDLK_SCROLLLOCK, 0x46},  {SDLK_KP_7, 0x47},        {SDLK_HOME, 0x47},
    {SDLK_KP_8, 0x48},        {SDLK_UP, 0x48},          {SDLK_KP_9, 0x49},
    {SDLK_PAGEUP, 0x49},      {SDLK_KP_MINUS, 0x4A},    {SDLK_KP_4, 0x4B},
    {SDLK_LEFT, 0x4B},        {SDLK_KP_5, 0x4C},        {SDLK_KP_6, 0x4D},
    {SDLK_RIGHT, 0x4D},       {SDLK_KP_PLUS, 0x4E},     {SDLK_KP_1, 0x4F},
    {SDLK_END, 0x4F},         {SDLK_KP_2, 0x50},        {SDLK_DOWN, 0x50},
    {SDLK_KP_3, 0x51},        {SDLK_PAGEDOWN, 0x51},    {SDLK_KP_0, 0x52},
    {SDLK_INSERT, 0x52},      {SDLK_KP_PERIOD, 0x53},   {SDLK_DELETE, 0x53},
    {SDLK_LESS, 0x56},        {SDLK_F11, 0x57},         {SDLK_F12, 0x58},
    {SDLK_RCTRL, 0x1D},       {SDLK_RALT, 0x38},        {SDLK_KP_DIVIDE, 0x35},
    {SDLK_KP_ENTER, 0x1C},    {SDLK_LGUI, 0x5B},        {SDLK_RGUI, 0x5C},
    {SDLK_APPLICATION, 0x5D},
};

int pc_scancode(SDL_Keycode sym)
{
    for (const KeyPair &k : KeyTable)
        if (k.sdl == sym) return k.pc;
    return 0;
}

// 1 for a key of the numeric keypad, whose SDL keys are made from their
// places.
static int keypad_key(SDL_Keycode sym)
{
    // Num Lock lies just before this range in SDL's numbering, so it doesn't count as a keypad
    // key.
    return sym >= SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_KP_DIVIDE) &&
           sym <= SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_KP_PERIOD);
}

SDL_Keycode key_of_scancode(int pc)
{
    SDL_Keycode found = SDLK_UNKNOWN;
    for (const KeyPair &k : KeyTable) {
        if (k.pc != pc || pc == 0) continue;
        // A key off the keypad wins at once: for 0x48 the loop passes Keypad 8 and returns Up.
        if (!keypad_key(k.sdl)) return k.sdl;
        // Kept as a fallback for codes that only the keypad has, such as 0x4C for Keypad 5.
        if (found == SDLK_UNKNOWN) found = k.sdl;
    }
    return found;
}

int shift_flags(Uint16 mod)
{
    int flags = 0;
    // The Shift, Ctrl and Alt masks each cover both sides, so either key sets the flag.
    if (mod & KMOD_SHIFT) flags |= KB_SHIFT_FLAG;
    if (mod & KMOD_CTRL) flags |= KB_CTRL_FLAG;
    if (mod & KMOD_ALT) flags |= KB_ALT_FLAG;
    if (mod & KMOD_LGUI) flags |= KB_LWIN_FLAG;
    if (mod & KMOD_RGUI) flags |= KB_RWIN_FLAG;
    if (mod & KMOD_NUM) flags |= KB_NUMLOCK_FLAG;
    if (mod & KMOD_CAPS) flags |= KB_CAPSLOCK_FLAG;
    if (mod & KMOD_SCROLL) flags |= KB_SCROLOCK_FLAG;
    return flags;
}

int key_character(SDL_Keycode sym, Uint16 mod, int typed_text)
{
    // Only the left Alt blocks the character; the right one, AltGr on many layouts, may still type
    // one.
    if (mod & KMOD_LALT) return 0;
    const int letter = sym >= SDLK_a && sym <= SDLK_z;
    // Tested before typed_text, so Ctrl with C gives 3 even where text events come.
    if ((mod & KMOD_CTRL) && letter) return sym - SDLK_a + 1;
    switch (sym) {
    case SDLK_ESCAPE:
    case SDLK_RETURN:
    case SDLK_BACKSPACE:
    case SDLK_TAB:
    case SDLK_DELETE: return sym;
    // SDL's keypad Enter symbol is made from its scan code, not a character, so it needs its own
    // case.
    case SDLK_KP_ENTER: return '\r';
    }
    if (typed_text) return TextCharacter;
    if (sym < 32 || sym > 126) return 0;
    // Shift and Caps Lock cancel each other: with both held, A gives 'a'.
    const int capital = ((mod & KMOD_SHIFT) != 0) != ((mod & KMOD_CAPS) != 0);
    return letter && capital ? sym - 'a' + 'A' : sym;
}

int fullscreen_key(SDL_Keycode sym, Uint16 mod)
{
    return sym == SDLK_F11 || (sym == SDLK_RETURN && (mod & KMOD_ALT));
}

int pause_key(SDL_Keycode sym)
{
    // Pause has no row in KeyTable, so pc_scancode gives 0 for it and it has to be recognised by
    // its symbol.
    return sym == SDLK_PAUSE;
}
