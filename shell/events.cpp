// SDL's events for the game.
#include "shell/events.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include "shell/input.h"
#include "shell/keycodes.h"
#include "shell/present.h"
#include "shell/present_x11.h"
#include "shell/signals.h"

static void (*FocusLost)() = nullptr;
static void (*FocusGained)() = nullptr;
// On X11 SDL follows the focus (and the display's keymap notices) with
// presses of its own for every key the server says is down; only a press
// that an X key press event made is a key pressed in the window. The raw
// event comes just before the press it makes.
static int RawEvents = 0;
static int LastWasKeyPress = 0;

// The pipe that a stop signal writes into.
static int StopPipe[2] = {-1, -1};

// The stop hook, on the signal thread: wakes a wait on the window's events
// and one on the pipe. Both stay awake (an event left in SDL's queue, a
// byte in the pipe), and the signal is noted before the hook runs, so a
// wait that checks for it and then blocks cannot miss it.
static void wake_waits(int)
{
    wake_window_wait();
    if (StopPipe[1] >= 0) {
        const char byte = 1;
        const ssize_t written = write(StopPipe[1], &byte, 1);
        (void)written; // a full pipe is awake already
    }
}

void wake_on_stop_signals()
{
    if (StopPipe[0] < 0 && pipe2(StopPipe, O_CLOEXEC | O_NONBLOCK) != 0) StopPipe[0] = -1;
    set_stop_hook(wake_waits);
}

int stop_wake_fd()
{
    return StopPipe[0];
}

void set_focus_callbacks(void (*lost)(), void (*gained)())
{
    FocusLost = lost;
    FocusGained = gained;
}

// The window's own events: size, drawing, focus and the close button.
static void window_event(const SDL_WindowEvent &e)
{
    switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: window_resized(e.data1, e.data2); break;
    case SDL_WINDOWEVENT_EXPOSED: window_exposed(); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (FocusLost) FocusLost();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (FocusGained) FocusGained();
        break;
    case SDL_WINDOWEVENT_CLOSE: request_close(); break;
    }
}

// A key: the window's own keys (F11 and Alt+Enter switch fullscreen), then
// the game's input.
static void key_event(const SDL_KeyboardEvent &e)
{
    if (e.state == SDL_PRESSED && fullscreen_key(e.keysym.sym, e.keysym.mod)) toggle_fullscreen();
    input_key_event(e);
}

// The mouse's place, kept within the window as a pointer on the screen is.
static void motion_event(const SDL_MouseMotionEvent &e)
{
    const Layout place = window_layout();
    const int x = e.x < 0 ? 0 : e.x >= place.WindowW ? place.WindowW - 1 : e.x;
    const int y = e.y < 0 ? 0 : e.y >= place.WindowH ? place.WindowH - 1 : e.y;
    input_mouse_motion(x, y);
}

// Hands one event to whoever takes it; drops the presses SDL makes up for
// keys held when the focus came (such a key counts from its next repeat).
static void dispatch(const SDL_Event &e)
{
    const int made_by_key_press = LastWasKeyPress;
    LastWasKeyPress = 0;
    if (e.type == SDL_SYSWMEVENT) LastWasKeyPress = x11_key_press(e.syswm.msg);
    if (e.type == SDL_KEYDOWN && RawEvents && !made_by_key_press) return;
    switch (e.type) {
    case SDL_WINDOWEVENT: window_event(e.window); break;
    case SDL_QUIT: request_close(); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: key_event(e.key); break;
    case SDL_TEXTINPUT: input_text_event(e.text); break;
    case SDL_MOUSEMOTION: motion_event(e.motion); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        input_mouse_button(e.button.button, e.button.state == SDL_PRESSED);
        break;
    case SDL_JOYDEVICEADDED: input_joystick_added(e.jdevice.which); break;
    case SDL_CONTROLLERDEVICEADDED: input_pad_added(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: input_pad_removed(e.cdevice.which); break;
    }
}

// SDL's own pump costs some 40 microseconds of processor time a call even
// when nothing came, so it runs only when something did: an event in SDL's
// queue, or one that the window's display sent. A press or release of a
// mouse button ends the pump, the events after it left in the queue for
// the next one: the pass that follows sees each change of the buttons, with
// the pointer where it was then, and a click whose release came as quickly
// as its press is still held down for that pass.
void pump_events()
{
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    if (!RawEvents && window_open() && window_is_x11()) {
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        RawEvents = 1;
    }
    if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) && !window_events_waiting()) return;
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        dispatch(e);
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) return;
    }
}

void wait_for_event(int ms)
{
    if (!window_open() || close_requested()) return;
    SDL_WaitEventTimeout(nullptr, ms);
}

void wait_for_input(int ms)
{
    if (!key_waiting()) wait_for_event(ms);
}
