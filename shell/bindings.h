// The keys and pad inputs of the player's four actions in play: left,
// right, jump and pause. Each action has up to MaxBound keys (PC scan
// codes) and up to MaxBound pad inputs, as the settings file names them
// ("key_jump = Up, E", "pad_jump = a"); the game's own keys are the
// defaults. The keys that quit (Escape), pause (Pause) and switch
// fullscreen (F11) are the game's own and are never bound.
#pragma once

#include <string>

enum Action { ActLeft, ActRight, ActJump, ActPause, ActionCount };

// Keys or pad inputs an action may have; the lists end at the first 0.
const int MaxBound = 4;

// The pad's inputs by position, each one bit of a mask: SDL's game
// controller buttons in SDL's order (PadSouth is SDL's "a", the face
// button at the bottom), then the sticks' halves and the triggers, held
// when pushed past half their travel. A binding holds an input as its
// number + 1, so that 0 ends a list.
enum PadInput {
    PadSouth,
    PadEast,
    PadWest,
    PadNorth,
    PadBack,
    PadGuide,
    PadStart,
    PadLeftStick,
    PadRightStick,
    PadLeftShoulder,
    PadRightShoulder,
    PadDpadUp,
    PadDpadDown,
    PadDpadLeft,
    PadDpadRight,
    PadMisc,
    PadPaddle1,
    PadPaddle2,
    PadPaddle3,
    PadPaddle4,
    PadTouchpad,
    PadButtonCount, // the buttons above are SDL's, in its order
    PadStickLeft = PadButtonCount,
    PadStickRight,
    PadStickUp,
    PadStickDown,
    PadRightStickLeft,
    PadRightStickRight,
    PadRightStickUp,
    PadRightStickDown,
    PadLeftTrigger,
    PadRightTrigger,
    PadInputCount,
};

// The bit of a pad input in a mask of held inputs.
constexpr unsigned pad_bit(int input)
{
    return 1u << input;
}

// The keys of each action: PC scan codes.
extern int KeyBinding[ActionCount][MaxBound];
// The pad inputs of each action: PadInput + 1.
extern int PadBinding[ActionCount][MaxBound];

// The action's name as the pages show it: "Left", "Right", "Jump", "Pause".
const char *action_name(int action);

// Puts the game's own keys and pad inputs back: left Left and S (the
// d-pad and the stick), right Right and F, jump Up and E (south), pause P
// (start).
void default_bindings();
// The default keys (`pad` 0) or pad inputs (1) of one action.
void default_binding(int action, int pad, int *list);

// 1 when the scan code is one of the game's own keys, which no action
// may take: Escape (quits), F11 (fullscreen).
int reserved_key(int scancode);
// The bit mask of the pad inputs bound to an action.
unsigned pad_mask(int action);
// 1 when the scan code is bound to the action.
int key_bound(int action, int scancode);
// 1 when the scan code is bound to any action.
int key_bound_anywhere(int scancode);

// A key's name, as SDL names it ("Up", "E", "Left Ctrl"; "Comma" for the
// comma, which separates the names of a list); "" for none.
std::string key_name(int scancode);
// A pad input's name in the settings file: SDL's own ("a", "start",
// "dpleft", "-leftx", "lefttrigger"); "" for none.
std::string pad_input_name(int input);
// A pad input's name on the pages ("South", "Start", "D-pad left").
const char *pad_input_label(int input);

// Reads a list of key names (`pad` 0) or pad input names (1), separated
// by commas, into `list` (MaxBound entries, 0 after the last). 0 when a
// name is unknown, reserved, or there are more than MaxBound.
int parse_binding(const char *text, int pad, int *list);
// The list as the settings file writes it: "Up, E", "a".
std::string format_binding(const int *list, int pad);
