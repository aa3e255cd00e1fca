// The commands of the panels and the menu, from the keys and the pad.
#include "play/menukeys.h"

#include "level/globals.h"
#include "play/controls.h"
#include "shell/input.h"
#include "shell/keycodes.h"

int menu_command(int presses_only)
{
    const PadState pad = pad_presses();
    if (pad.up) return MenuUp;
    if (pad.down) return MenuDown;
    if (pad.jump) return MenuChoose;
    if (gKey == 0 || (presses_only && last_key_repeated())) return MenuNone;
    const int scan = gKey >> 8;
    if (gKey == KeyEnter) return MenuChoose;
    if (gKey == KeyBackspace) return MenuBack;
    if (scan == ScanUp) return MenuUp;
    if (scan == ScanDown) return MenuDown;
    if (scan == ScanE) return MenuChoose;
    return MenuNone;
}
