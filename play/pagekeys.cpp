// The commands of the settings pages, from the keys and the pad.
#include "play/pagekeys.h"

#include "level/globals.h"
#include "play/controls.h"
#include "shell/bindings.h"
#include "shell/keycodes.h"

// The pad's presses are tested first, in a fixed order, so pad up together with Enter gives PageUp
// and the key is dropped for this pass.
int page_command()
{
    const unsigned pad = pad_pressed();
    if (pad & (pad_bit(PadDpadUp) | pad_bit(PadStickUp))) return PageUp;
    if (pad & (pad_bit(PadDpadDown) | pad_bit(PadStickDown))) return PageDown;
    if (pad & (pad_bit(PadDpadLeft) | pad_bit(PadStickLeft))) return PageLeft;
    if (pad & (pad_bit(PadDpadRight) | pad_bit(PadStickRight))) return PageRight;
    if (pad & pad_bit(PadSouth)) return PageChoose;
    if (pad & pad_bit(PadEast)) return PageBack;
    if (gKey == KeyEnter) return PageChoose;
    if (gKey == KeyBackspace) return PageBack;
    // The shift leaves the scan code, so a direction matches whatever the low eight bits hold.
    switch (gKey >> 8) {
    case ScanUp: return PageUp;
    case ScanDown: return PageDown;
    case ScanLeft: return PageLeft;
    case ScanRight: return PageRight;
    }
    // The e key ends up here too, though menu_command() takes it as MenuChoose.
    return PageNone;
}
