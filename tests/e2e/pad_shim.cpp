// Preloaded into the game to give it a pad on any machine: a virtual pad of
// SDL's own, attached when the game starts SDL's game controllers, and
// driven by the commands of vpad (see tools/vpad.cpp) read from the FIFO
// named by VK_PAD_COMMANDS:
//   axis N VALUE    axis N of the usual Linux pad: 0, 1 the left stick and
//                   3, 4 the right one (-32767..32767), 2 and 5 the triggers
//                   (0..255), 6 and 7 the d-pad (-1..1)
//   button N 0|1    A, B, X, Y, the shoulders, select, start, mode and the
//                   stick buttons, 0 to 10
//   attach          plugs the pad in, where VK_PAD_LATE is set: then it is
//                   not there when the game starts
//   detach          pulls it out again
// It writes "ready" into the file named by VK_PAD_LOG once the pad is there.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "virtual_pad.h"

namespace {

SDL_Joystick *Pad = nullptr;

const SDL_GameControllerAxis Axes[] = {
    SDL_CONTROLLER_AXIS_LEFTX,  SDL_CONTROLLER_AXIS_LEFTY,  SDL_CONTROLLER_AXIS_TRIGGERLEFT,
    SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
const SDL_GameControllerButton Buttons[] = {SDL_CONTROLLER_BUTTON_A,
                                            SDL_CONTROLLER_BUTTON_B,
                                            SDL_CONTROLLER_BUTTON_X,
                                            SDL_CONTROLLER_BUTTON_Y,
                                            SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                            SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                            SDL_CONTROLLER_BUTTON_BACK,
                                            SDL_CONTROLLER_BUTTON_START,
                                            SDL_CONTROLLER_BUTTON_GUIDE,
                                            SDL_CONTROLLER_BUTTON_LEFTSTICK,
                                            SDL_CONTROLLER_BUTTON_RIGHTSTICK};

// One command: an axis (the d-pad's two as its four buttons) or a button.
void apply(int axis, int button, int value)
{
    if (axis == 6 || axis == 7) {
        SDL_JoystickSetVirtualButton(
            Pad, axis == 6 ? SDL_CONTROLLER_BUTTON_DPAD_LEFT : SDL_CONTROLLER_BUTTON_DPAD_UP,
            value < 0);
        SDL_JoystickSetVirtualButton(
            Pad, axis == 6 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_DOWN,
            value > 0);
    } else if (axis == 2 || axis == 5) {
        SDL_JoystickSetVirtualAxis(Pad, Axes[axis], value * 32767 / 255);
    } else if (axis >= 0 && axis < 6) {
        SDL_JoystickSetVirtualAxis(Pad, Axes[axis], value);
    } else if (button >= 0 && button < 11) {
        SDL_JoystickSetVirtualButton(Pad, Buttons[button], value);
    }
}

void attach_pad();
void detach_pad();

// Reads the commands until the FIFO ends.
void read_commands(const char *path)
{
    FILE *in = fopen(path, "r");
    if (!in) return;
    char line[128];
    while (fgets(line, sizeof line, in)) {
        int n, value;
        if (sscanf(line, "axis %d %d", &n, &value) == 2) apply(n, -1, value);
        if (sscanf(line, "button %d %d", &n, &value) == 2) apply(-1, n, value);
        if (strncmp(line, "attach", 6) == 0 && !Pad) attach_pad();
        if (strncmp(line, "detach", 6) == 0 && Pad) detach_pad();
    }
    fclose(in);
}

// The virtual pad's device index while it is plugged in.
int Index = -1;

// Attaches the virtual pad and says so.
void attach_pad()
{
    Index = attach_virtual_pad("vkgame test pad");
    Pad = Index < 0 ? nullptr : SDL_JoystickOpen(Index);
    const char *log = getenv("VK_PAD_LOG");
    if (!Pad) return;
    if (FILE *f = log ? fopen(log, "w") : nullptr) {
        fprintf(f, "ready\n");
        fclose(f);
    }
}

// Pulls the virtual pad out.
void detach_pad()
{
    SDL_Joystick *pad = Pad;
    Pad = nullptr;
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(Index);
    Index = -1;
}

// Attaches the virtual pad (unless it comes later) and starts reading its
// commands.
void attach()
{
    const char *commands = getenv("VK_PAD_COMMANDS");
    if (!getenv("VK_PAD_LATE")) attach_pad();
    if (commands) std::thread(read_commands, commands).detach();
}

} // namespace

// SDL's own start of a subsystem; the pad comes with the game controllers.
extern "C" int SDL_InitSubSystem(Uint32 flags)
{
    static auto real = reinterpret_cast<int (*)(Uint32)>(dlsym(RTLD_NEXT, "SDL_InitSubSystem"));
    const int result = real(flags);
    static bool started = false;
    if (result == 0 && (flags & SDL_INIT_GAMECONTROLLER) && !started) {
        started = true;
        attach();
    }
    return result;
}
