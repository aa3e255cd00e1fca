// Translation of SDL's keys into PC keyboard scan codes and the characters
// of the key buffer, the codes the game's key handling is written in.
#pragma once

#include <SDL_keyboard.h>

// Named PC scan codes and key-buffer codes (scan code * 256 + character)
// that the game acts on.
enum PcScanCode {
    ScanEscape = 0x01,
    ScanQ = 0x10,
    ScanE = 0x12,
    ScanY = 0x15,
    ScanP = 0x19,
    ScanEnter = 0x1C,
    ScanA = 0x1E,
    ScanS = 0x1F,
    ScanF = 0x21,
    ScanZ = 0x2C,
    ScanX = 0x2D,
    ScanC = 0x2E,
    ScanV = 0x2F,
    ScanM = 0x32,
    ScanUp = 0x48,
    ScanLeft = 0x4B,
    ScanRight = 0x4D,
    ScanDown = 0x50,
    ScanDelete = 0x53,
    ScanF11 = 0x57,
    ScanRelease = 0x80, // bit 7, set in the key callback's code for a release
};
enum KeyCode {
    KeyEscape = 0x011B,
    KeyEnter = 0x1C0D,
    KeyBackspace = 0x0E08,
    KeyTab = 0x0F09,
    Key1 = 0x0231,
    Key2 = 0x0332,
    Key3 = 0x0433,
    Key4 = 0x0534,
    KeyLowerB = 0x3062,
    KeyLowerC = 0x2E63,
    KeyLowerD = 0x2064,
    KeyLowerE = 0x1265,
    KeyLowerF = 0x2166,
    KeyLowerG = 0x2267,
    KeyLowerN = 0x316E,
    KeyLowerO = 0x186F,
    KeyLowerP = 0x1970,
    KeyLowerQ = 0x1071,
    KeyLowerS = 0x1F73,
    KeyLowerV = 0x2F76,
    KeyLowerX = 0x2D78,
    KeyUpperP = 0x1950,
    KeyF5 = 0x3F00,
    KeyHome = 0x4700,
    KeyPageUp = 0x4900,
    KeyEnd = 0x4F00,
    KeyPageDown = 0x5100,
};

// PC (set 1) scan code of an SDL key, 0 for keys without one. A key with a
// character goes by the character the keyboard's layout gives it, so the
// letter keys are the keys labelled so; the others by their place. The
// cursor keys share the keypad's codes, as on a PC keyboard, so the
// keypad's 8, 2, 4 and 6 act as the arrows.
int pc_scancode(SDL_Keycode sym);
// The SDL key of a PC scan code, the one off the keypad where the keypad
// shares the code (Up, not Keypad 8); SDLK_UNKNOWN for none.
SDL_Keycode key_of_scancode(int pc);
// The Shift, Ctrl and Alt flags (KB_SHIFT_FLAG, KB_CTRL_FLAG, KB_ALT_FLAG)
// and the lock flags of SDL's modifier state, as key_shifts has them.
int shift_flags(Uint16 mod);
// The character of a key-buffer code for a press: 0 while the left Alt is
// held; Ctrl with a letter its control code; Escape, Enter, Backspace, Tab
// and Delete theirs. Any other key's character comes from the text event
// that follows its press where text events come (`typed_text` 1): then
// TextCharacter. Where none come, a key of the layout's printable
// characters gives its own (Shift and Caps Lock making a letter a capital),
// every other key 0.
int key_character(SDL_Keycode sym, Uint16 mod, int typed_text);
const int TextCharacter = -1;
// 1 for a press that switches fullscreen: F11, or Enter with Alt held.
int fullscreen_key(SDL_Keycode sym, Uint16 mod);
// 1 for the Pause key.
int pause_key(SDL_Keycode sym);
