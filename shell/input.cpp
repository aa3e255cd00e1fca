// SDL's key, mouse and pad events for the game: translation and buffering.
#include "shell/input.h"

#include <allegro.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "shell/bindings.h"
#include "shell/keycodes.h"
#include "shell/present.h"
#include "shell/regular_file.h"
#include "shell/settings.h"
#include "shell/signals.h"

static void (*KeyCallback)(int key) = nullptr;

// The key buffer: codes in the order pressed, as many as a PC's BIOS holds
// and more.
static const int BufferSize = 64;
static int Buffer[BufferSize];
// Whether each buffered key came from a repeat, and the key read last did.
static unsigned char BufferRepeat[BufferSize];
static int LastRepeated = 0;
static int BufferStart = 0;
static int BufferEnd = 0;
static int (*HookWaiting)() = nullptr;
static int (*HookRead)() = nullptr;
// The press buffered last whose character a text event may still give.
static int AwaitingText = -1;

// The Shift and Ctrl flags held at the last press of each key, by PC scan
// code.
static int PressShifts[128];

// The PC scan code of the latest key pressed (not repeated) since
// take_key_press(), with the Alt key's state then; 0 for none.
static int FreshPress = 0;
static int FreshPressAlt = 0;

// Close requests from the window, and Pause presses, since they were last
// taken (all on the main flow, as the events are read).
static int CloseRequested = 0;
static int PauseRequests = 0;

// The open pads; the one whose input was read last (-1: none), and how
// often that pad in use went away since the last pads_lost().
static std::vector<SDL_GameController *> Pads;
static SDL_JoystickID PadInUse = -1;
static int PadsLost = 0;

void set_key_callback(void (*callback)(int key))
{
    KeyCallback = callback;
}

// Puts a key into the buffer, marked as a repeat or a press.
static void buffer_key(int code, int repeated)
{
    const int next = (BufferEnd + 1) % BufferSize;
    if (next == BufferStart) return;
    Buffer[BufferEnd] = code;
    BufferRepeat[BufferEnd] = repeated;
    BufferEnd = next;
}

void push_key(int code)
{
    buffer_key(code, 0);
}

// 1 for the Shift, Ctrl, Alt, Windows and menu keys and the locks, which
// change key_shifts and go into no key-buffer code.
static int modifier_key(SDL_Keycode sym)
{
    switch (sym) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_APPLICATION:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK: return 1;
    default: return 0;
    }
}

// Buffers a press: its PC scan code and the character it gives, or, when
// text events come, the place where the character of its text goes. A key
// without a PC scan code goes in with 0 there.
static void buffer_press(SDL_Keycode sym, Uint16 mod, int pc, int repeated)
{
    const int c = key_character(sym, mod, SDL_IsTextInputActive());
    const int at = BufferEnd;
    buffer_key(pc << 8 | (c == TextCharacter ? 0 : c), repeated);
    if (c == TextCharacter && BufferEnd != at) AwaitingText = at;
}

void input_key_event(const SDL_KeyboardEvent &event)
{
    const SDL_Keycode sym = event.keysym.sym;
    const Uint16 mod = event.keysym.mod;
    const int released = event.state == SDL_RELEASED;
    key_shifts = shift_flags(mod);
    AwaitingText = -1;
    const int pc = pc_scancode(sym);
    if (!released && pause_key(sym) && !event.repeat) request_pause();
    if (!released && pc && !event.repeat) {
        FreshPress = pc;
        FreshPressAlt = (mod & KMOD_ALT) != 0;
    }
    if (!released) {
        PressShifts[pc] = key_shifts & (KB_SHIFT_FLAG | KB_CTRL_FLAG);
        if (!modifier_key(sym)) buffer_press(sym, mod, pc, event.repeat);
    }
    if (pc && KeyCallback) KeyCallback(pc | (released ? ScanRelease : 0));
}

void input_text_event(const SDL_TextInputEvent &event)
{
    const unsigned char c = event.text[0];
    if (AwaitingText < 0) return;
    // One byte of the character's UTF-8: ASCII whole, a character of
    // U+0080..U+00FF from its two bytes, anything further out as '^'.
    int ch = c;
    if (c >= 0xC2 && c <= 0xC3)
        ch = (c & 0x1F) << 6 | (event.text[1] & 0x3F);
    else if (c >= 0x80)
        ch = '^';
    Buffer[AwaitingText] = (Buffer[AwaitingText] & ~0xFF) | ch;
    AwaitingText = -1;
}

int key_waiting()
{
    if (BufferStart != BufferEnd) return 1;
    return HookWaiting ? HookWaiting() : 0;
}

int read_key()
{
    LastRepeated = 0;
    if (BufferStart == BufferEnd) return HookRead ? HookRead() : 0;
    const int code = Buffer[BufferStart];
    LastRepeated = BufferRepeat[BufferStart];
    if (AwaitingText == BufferStart) AwaitingText = -1;
    BufferStart = (BufferStart + 1) % BufferSize;
    return code;
}

int last_key_repeated()
{
    return LastRepeated;
}

void clear_keys()
{
    BufferStart = BufferEnd = 0;
    AwaitingText = -1;
}

void set_key_hooks(int (*waiting)(), int (*read)())
{
    HookWaiting = waiting;
    HookRead = read;
}

int take_key_press(int *alt)
{
    const int pc = FreshPress;
    if (alt) *alt = FreshPressAlt;
    FreshPress = 0;
    return pc;
}

int pressed_shifts(int code)
{
    return PressShifts[(code >> 8) & 0x7F];
}

void request_close()
{
    CloseRequested = 1;
    // Wakes a wait on the window's events, under the lock that keeps the
    // window from closing meanwhile.
    wake_window_wait();
}

int close_requested()
{
    return CloseRequested || stop_signal();
}

int take_close_request()
{
    const int asked = CloseRequested;
    CloseRequested = 0;
    return asked || stop_signal();
}

void request_pause()
{
    PauseRequests++;
}

int pause_requests()
{
    const int presses = PauseRequests;
    PauseRequests = 0;
    return presses;
}

void input_mouse_motion(int x, int y)
{
    mouse_x = x;
    mouse_y = y;
}

// The bit of mouse_b for an SDL button: 1 left, 2 right, 4 middle.
static int button_bit(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
    }
}

void input_mouse_button(Uint8 button, int down)
{
    const int bit = button_bit(button);
    mouse_b = down ? mouse_b | bit : mouse_b & ~bit;
}

// The largest gamecontrollerdb.txt that is read (the community's file of
// every known pad is under one megabyte).
static const size_t MaxMappingBytes = 4 << 20;
// 1 once a file that cannot be taken has been named, until the pads close.
static int MappingTroubleNamed = 0;

// A pad's GUID as the mappings are matched to it: its 32 hex digits in
// lower case, with the two parts that SDL passes over when it looks for a
// pad's mapping (the check sum of its name, digits 4-7, and its version,
// digits 24-27) set to zero; empty for what is no GUID.
static std::string guid_key(const std::string &guid)
{
    if (guid.size() != 32) return "";
    std::string matched = guid;
    for (char &c : matched) c = (char)tolower((unsigned char)c);
    matched.replace(4, 4, "0000");
    matched.replace(24, 4, "0000");
    return matched;
}

// 1 when a mapping line is for this platform: it names none, or this one.
static int this_platform(const std::string &line)
{
    const size_t at = line.find("platform:");
    if (at == std::string::npos) return 1;
    const size_t from = at + 9, to = line.find(',', from);
    return line.compare(from, to == std::string::npos ? std::string::npos : to - from,
                        SDL_GetPlatform()) == 0;
}

// Adds to SDL's own mappings those of gamecontrollerdb.txt in the settings
// folder, when there is one, that are for the attached devices `devices`
// (device indexes) only: SDL takes each mapping in a time that grows with
// the number it holds, and a file of thousands would hold up the start for
// seconds. A file that cannot be taken is named on stderr once.
static void add_file_mappings(const std::vector<int> &devices)
{
    std::string path = settings_path();
    if (path.empty() || devices.empty()) return;
    path = path.substr(0, path.rfind('/') + 1) + "gamecontrollerdb.txt";
    if (access(path.c_str(), F_OK) != 0) return;
    std::string text;
    int error = 0;
    const char *trouble = nullptr;
    switch (read_whole_file(path, MaxMappingBytes, &text, &error)) {
    case FileReadWhole:
    case FileMissing: break;
    case FileTooLarge: trouble = "is larger than 4 MB"; break;
    default: trouble = "is not a regular file that can be read"; break;
    }
    if (trouble) {
        if (!MappingTroubleNamed)
            fprintf(stderr, "%s: %s; SDL's own mappings are used\n", path.c_str(), trouble);
        MappingTroubleNamed = 1;
        return;
    }
    std::vector<std::string> keys;
    for (int device : devices) {
        char guid[33];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device), guid, sizeof guid);
        keys.push_back(guid_key(guid));
    }
    for (const std::string &line : text_lines(text)) {
        const std::string line_key = guid_key(line.substr(0, line.find(',')));
        if (line_key.empty() || std::find(keys.begin(), keys.end(), line_key) == keys.end())
            continue;
        if (this_platform(line)) SDL_GameControllerAddMapping(line.c_str());
    }
}

void open_pads()
{
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    // The pads are read once a frame, when the game asks (waits on the event
    // queue then need not poll the devices), whether the window has the
    // keyboard's focus or not. The face buttons go by their places: "a" is
    // the one at the bottom, whatever its label says.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // The mappings come before any pad is opened; a pad that only they make
    // a game controller has had no event of its own, so every pad there is
    // now is opened here.
    std::vector<int> devices;
    for (int i = 0; i < SDL_NumJoysticks(); i++) devices.push_back(i);
    add_file_mappings(devices);
    for (int i = 0; i < SDL_NumJoysticks(); i++)
        if (SDL_IsGameController(i)) input_pad_added(i);
}

void input_joystick_added(int device_index)
{
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    add_file_mappings({device_index});
    if (SDL_IsGameController(device_index)) input_pad_added(device_index);
}

void input_pad_added(int device_index)
{
    SDL_GameController *pad = SDL_GameControllerOpen(device_index);
    if (!pad) return;
    for (SDL_GameController *open : Pads)
        if (open == pad) {
            SDL_GameControllerClose(pad);
            return;
        }
    Pads.push_back(pad);
}

// The instance of an open pad's device.
static SDL_JoystickID pad_instance(SDL_GameController *pad)
{
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
}

void input_pad_removed(SDL_JoystickID instance)
{
    for (size_t i = 0; i < Pads.size(); i++)
        if (pad_instance(Pads[i]) == instance) {
            SDL_GameControllerClose(Pads[i]);
            Pads.erase(Pads.begin() + i);
            if (instance == PadInUse) {
                PadInUse = -1;
                PadsLost++;
            }
            return;
        }
}

// A stick or a trigger counts as pushed one way past half its travel; less
// than that is its dead zone.
static const int StickHalf = 16384;

// The inputs the pages move and choose with, always read.
static const unsigned PageInputs =
    pad_bit(PadDpadUp) | pad_bit(PadDpadDown) | pad_bit(PadDpadLeft) | pad_bit(PadDpadRight) |
    pad_bit(PadStickUp) | pad_bit(PadStickDown) | pad_bit(PadStickLeft) | pad_bit(PadStickRight) |
    pad_bit(PadSouth) | pad_bit(PadEast);
// 1 while every input is read, not only the bound ones and the pages'.
static int EveryInput = 0;

void read_every_pad_input(int on)
{
    EveryInput = on;
}

// The inputs of `wanted` held on one pad, pad_bit(PadInput) each. Each
// input read costs a look through the pad's mapping, so only those wanted
// are read.
static unsigned held_inputs(SDL_GameController *pad, unsigned wanted)
{
    unsigned held = 0;
    for (int b = 0; b < PadButtonCount; b++)
        if ((wanted & pad_bit(b)) && SDL_GameControllerGetButton(pad, (SDL_GameControllerButton)b))
            held |= pad_bit(b);
    // Each stick's two axes, each with its two halves, then the triggers.
    static const struct {
        SDL_GameControllerAxis axis;
        int minus, plus;
    } Halves[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, PadStickLeft, PadStickRight},
        {SDL_CONTROLLER_AXIS_LEFTY, PadStickUp, PadStickDown},
        {SDL_CONTROLLER_AXIS_RIGHTX, PadRightStickLeft, PadRightStickRight},
        {SDL_CONTROLLER_AXIS_RIGHTY, PadRightStickUp, PadRightStickDown},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, -1, PadLeftTrigger},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -1, PadRightTrigger},
    };
    for (const auto &h : Halves) {
        const unsigned halves = (h.minus >= 0 ? pad_bit(h.minus) : 0) | pad_bit(h.plus);
        if (!(wanted & halves)) continue;
        const int value = SDL_GameControllerGetAxis(pad, h.axis);
        if (value <= -StickHalf && h.minus >= 0) held |= pad_bit(h.minus);
        if (value >= StickHalf) held |= pad_bit(h.plus);
    }
    return held;
}

// Without a pad, SDL is asked for one plugged in this often: it costs about
// a microsecond, as much as reading a pad.
static const Uint32 HotplugLookMs = 200;
static Uint32 LastLook = 0;

// The pads' buttons pressed while SDL read the devices, a bit for each of
// SDL's buttons: each press comes as an event of its own, so a press let
// go again within the same read still counts once.
static unsigned take_pad_presses()
{
    unsigned pressed = 0;
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_CONTROLLERBUTTONDOWN,
                          SDL_CONTROLLERBUTTONDOWN) == 1)
        if (e.cbutton.button < 32) pressed |= 1u << e.cbutton.button;
    return pressed;
}

PadState read_pads()
{
    PadState p{};
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return p;
    // Reading the devices also finds the pads plugged in since: their events
    // come with the next pump.
    const Uint32 now = SDL_GetTicks();
    if (Pads.empty() && now - LastLook < HotplugLookMs) return p;
    LastLook = now;
    SDL_GameControllerUpdate();
    unsigned wanted = EveryInput ? ~0u : PageInputs;
    for (int a = 0; a < ActionCount; a++) wanted |= pad_mask(a);
    // A press of a button that was let go again before this read is held
    // for this frame, as a press and release of a key within one frame
    // still starts a jump or pauses.
    p.held = take_pad_presses() & wanted;
    for (SDL_GameController *pad : Pads) {
        const unsigned held = held_inputs(pad, wanted);
        if (held) PadInUse = pad_instance(pad);
        p.held |= held;
    }
    p.left = (p.held & pad_mask(ActLeft)) != 0;
    p.right = (p.held & pad_mask(ActRight)) != 0;
    p.jump = (p.held & pad_mask(ActJump)) != 0;
    p.start = (p.held & pad_mask(ActPause)) != 0;
    p.up = (p.held & (pad_bit(PadDpadUp) | pad_bit(PadStickUp))) != 0;
    p.down = (p.held & (pad_bit(PadDpadDown) | pad_bit(PadStickDown))) != 0;
    return p;
}

int pads_lost()
{
    const int lost = PadsLost;
    PadsLost = 0;
    return lost;
}

int pads_open()
{
    return !Pads.empty();
}

void close_pads()
{
    for (SDL_GameController *pad : Pads) SDL_GameControllerClose(pad);
    Pads.clear();
    PadInUse = -1;
    PadsLost = 0;
    EveryInput = 0;
    MappingTroubleNamed = 0;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void reset_input()
{
    KeyCallback = nullptr;
    clear_keys();
    LastRepeated = 0;
    set_key_hooks(nullptr, nullptr);
    for (int &s : PressShifts) s = 0;
    FreshPress = 0;
    CloseRequested = 0;
    PauseRequests = 0;
    key_shifts = 0;
    mouse_x = 0;
    mouse_y = 0;
    mouse_b = 0;
}
