// The reference for the game's launch to window: the least an SDL2 program
// does to show a window, SDL's video started on X11 and a 320 x 200 window
// made and shown, then a wait to be ended.
#include <SDL.h>
#include <unistd.h>

int main()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
    SDL_Window *w = SDL_CreateWindow("sdl reference", SDL_WINDOWPOS_UNDEFINED,
                                     SDL_WINDOWPOS_UNDEFINED, 320, 200, SDL_WINDOW_SHOWN);
    if (!w) return 2;
    SDL_PumpEvents();
    pause();
    return 0;
}
