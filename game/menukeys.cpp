// The commands of the panels, the menu and its pages, from the keys and the
// pad.
#include "game/menukeys.h"

#include "level/globals.h"
#include "play/controls.h"
#include "shell/bindings.h"
#include "shell/input.h"
#include "shell/keycodes.h"

// Reduces one pass's input to a single command, the first match winning: the pad's presses come
// before gKey, so a key counts only when the pad gives no command, and move_row() applies Up or
// Down to a list's focus.
int menu_command(int presses_only)
{
    const PadState pad = pad_presses();
    if (pad.up) return MenuUp;
    if (pad.down) return MenuDown;
    if (pad.held & (pad_bit(PadDpadLeft) | pad_bit(PadStickLeft))) return MenuLeft;
    if (pad.held & (pad_bit(PadDpadRight) | pad_bit(PadStickRight))) return MenuRight;
    if (pad.held & pad_bit(PadSouth)) return MenuChoose;
    if (pad.held & pad_bit(PadEast)) return MenuBack;
    if (gKey == 0 || (presses_only && last_key_repeated())) return MenuNone;
    // The scan code lies above the character byte, so e matches with or without Shift.
    const int scan = gKey >> 8;
    if (gKey == KeyEnter) return MenuChoose;
    if (gKey == KeyBackspace) return MenuBack;
    if (gKey == KeyEscape && !escape_is_close()) return MenuBack;
    if (scan == ScanUp) return MenuUp;
    if (scan == ScanDown) return MenuDown;
    if (scan == ScanLeft) return MenuLeft;
    if (scan == ScanRight) return MenuRight;
    if (scan == ScanE) return MenuChoose;
    return MenuNone;
}

int move_row(int command, int count, int *focus)
{
    const int was = *focus;
    // The focus stops at either end without wrapping: with 3 rows, Down on row 2 stays there and
    // returns 0.
    if (command == MenuUp && *focus > 0) --*focus;
    if (command == MenuDown && *focus < count - 1) ++*focus;
    return *focus != was;
}
