// The keys and the pad on the settings pages.
#pragma once

enum PageCommand {
    PageNone,
    PageUp,     // Up, the pad's d-pad or stick up
    PageDown,   // Down, the pad's d-pad or stick down
    PageLeft,   // Left, the pad's d-pad or stick left
    PageRight,  // Right, the pad's d-pad or stick right
    PageChoose, // Enter, the pad's south button
    PageBack,   // Backspace, the pad's east button
};

// This pass's command, from gKey and the pad's presses of the last
// get_input(). The pad's inputs go by their places, whatever the actions
// are bound to.
int page_command();
