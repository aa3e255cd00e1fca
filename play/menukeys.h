// The keys and the pad on the panels and the menu.
#pragma once

enum MenuCommand {
    MenuNone,
    MenuUp,     // Up, the keypad's 8, the pad's stick or d-pad up
    MenuDown,   // Down, the keypad's 2, the pad's stick or d-pad down
    MenuChoose, // Enter, e (the jump key), the pad's first button
    MenuBack,   // Backspace
};

// This pass's command, from gKey and the pad's presses of the last
// get_input(). With `presses_only` a key that came from its repeat while
// held counts for nothing, so that a key held from play into a panel does
// not act on it.
int menu_command(int presses_only);
