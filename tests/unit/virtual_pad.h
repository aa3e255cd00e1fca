// Test support for the pads: a virtual device of SDL's with the sticks, the
// triggers and the buttons in SDL's own order, which SDL takes as a game
// controller (SDL 2.26 attaches one on any machine).
#pragma once

#include <SDL.h>

// Attaches the virtual pad; returns its device index, or -1 (SDL_GetError
// says why).
inline int attach_virtual_pad(const char *name)
{
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    return SDL_JoystickAttachVirtualEx(&desc);
}
