// SDL's key, mouse and pad events for the game: translation and buffering.
#include "shell/input.h"

#include <allegro.h>

#include <atomic>
#include <vector>

#include "shell/keycodes.h"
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

// Close requests, from the window or another thread; Pause presses.
static std::atomic<int> CloseRequested{0};
static std::atomic<int> PauseRequests{0};

// The open pads.
static std::vector<SDL_GameController *> Pads;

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

int pressed_shifts(int code)
{
    return PressShifts[(code >> 8) & 0x7F];
}

void request_close()
{
    CloseRequested = 1;
    // Wakes a wait on the event queue; SDL's queue takes events from any thread.
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    }
}

int close_requested()
{
    return CloseRequested.load() || stop_signal();
}

int take_close_request()
{
    return CloseRequested.exchange(0) || stop_signal();
}

void request_pause()
{
    PauseRequests++;
}

int pause_requests()
{
    return PauseRequests.exchange(0);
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

void open_pads()
{
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    // The pads are read once a frame, when the game asks (waits on the event
    // queue then need not poll the devices), whether the window has the
    // keyboard's focus or not.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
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

void input_pad_removed(SDL_JoystickID instance)
{
    for (size_t i = 0; i < Pads.size(); i++)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(Pads[i])) == instance) {
            SDL_GameControllerClose(Pads[i]);
            Pads.erase(Pads.begin() + i);
            return;
        }
}

// A stick counts as pushed one way past half its travel.
static const int StickHalf = 16384;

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
    if (Pads.empty()) return p;
    SDL_GameControllerUpdate();
    // A press of the jump or the start button that was let go again before
    // this read is held for this frame, as a press and release of a key
    // within one frame still starts a jump or pauses.
    const unsigned pressed = take_pad_presses();
    p.jump = (pressed >> SDL_CONTROLLER_BUTTON_A) & 1;
    p.start = (pressed >> SDL_CONTROLLER_BUTTON_START) & 1;
    for (SDL_GameController *pad : Pads) {
        const int x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
        p.left |=
            x <= -StickHalf || SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        p.right |=
            x >= StickHalf || SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        const int y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
        p.up |= y <= -StickHalf || SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
        p.down |=
            y >= StickHalf || SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        p.jump |= SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A);
        p.start |= SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_START);
    }
    return p;
}

int pads_open()
{
    return !Pads.empty();
}

void close_pads()
{
    for (SDL_GameController *pad : Pads) SDL_GameControllerClose(pad);
    Pads.clear();
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void reset_input()
{
    KeyCallback = nullptr;
    clear_keys();
    LastRepeated = 0;
    set_key_hooks(nullptr, nullptr);
    for (int &s : PressShifts) s = 0;
    CloseRequested = 0;
    PauseRequests = 0;
    key_shifts = 0;
    mouse_x = 0;
    mouse_y = 0;
    mouse_b = 0;
}
