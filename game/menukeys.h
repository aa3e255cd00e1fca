// The keys and the pad on the panels, the menu and its pages.
#pragma once

enum MenuCommand {
    MenuNone,
    MenuUp,     // Up, the keypad's 8, the pad's stick or d-pad up
    MenuDown,   // Down, the keypad's 2, the pad's stick or d-pad down
    MenuChoose, // Enter, e (the jump key), the pad's south button
    MenuBack,   // Backspace, Escape (the key, not a close), the pad's east button
    MenuLeft,   // Left, the keypad's 4, the pad's stick or d-pad left
    MenuRight,  // Right, the keypad's 6, the pad's stick or d-pad right
};

// This pass's command, from gKey and the pad's presses of the last
// get_input(). The pad's inputs go by their places, whatever the actions
// are bound to. With `presses_only` a key that came from its repeat while
// held counts for nothing, so that a key held from play into a panel does
// not act on it.
int menu_command(int presses_only);
// The one focus mover of the menus, their pages and the title: moves
// `focus` one row up (MenuUp) or down (MenuDown) within a list of `count`
// rows; other commands leave it. Returns 1 when it moved.
int move_row(int command, int count, int *focus);
