// The picture through SDL's renderer and a streaming texture.
#include "shell/present_sdl.h"

#include <cstdint>

// Converted rows land in Buffer, sdl_send_rows uploads each changed band to the texture, and
// sdl_finish scales the texture into the window. Place and Uploaded carry the layout and the need
// to draw between these calls. Rows may be sent only after sdl_start succeeds.
static SDL_Renderer *Renderer = nullptr;
static SDL_Texture *Texture = nullptr;
// The converted picture, kept whole: a streaming texture's own memory
// need not keep the rows that did not change.
alignas(16) static uint32_t Buffer[320 * 200];
static Layout Place{320, 200, 1, 0, 0};
static int Uploaded = 0;

int sdl_start(SDL_Window *window)
{
    sdl_stop();
    // SDL reads this hint when a texture is created, so it is set first; nearest sampling keeps
    // pixels sharp.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    Renderer = SDL_CreateRenderer(window, -1, 0);
    if (!Renderer) return 0;
    Texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                320, 200);
    if (!Texture) {
        sdl_stop();
        return 0;
    }
    return 1;
}

void sdl_stop()
{
    if (Texture) SDL_DestroyTexture(Texture);
    if (Renderer) SDL_DestroyRenderer(Renderer);
    Texture = nullptr;
    Renderer = nullptr;
    Uploaded = 0;
}

PixelImage sdl_image()
{
    return PixelImage{reinterpret_cast<uint8_t *>(Buffer), 320 * 4, 4, 1, 0, 0};
}

PixelFormat sdl_format()
{
    return PixelFormat{0xFF0000, 0x00FF00, 0x0000FF};
}

void sdl_lay_out(const Layout &layout)
{
    Place = layout;
    // A new layout needs a draw even when no row changed.
    Uploaded = 1;
    sdl_finish();
}

void sdl_send_rows(int y0, int y1)
{
    const SDL_Rect rows{0, y0, 320, y1 - y0};
    // With y0 10 and y1 13, three lines go up from Buffer + 3200.
    SDL_UpdateTexture(Texture, &rows, Buffer + y0 * 320, 320 * 4);
    Uploaded = 1;
}

void sdl_finish()
{
    if (!Uploaded || !Renderer) return;
    Uploaded = 0;
    const SDL_Rect to{Place.Left, Place.Top, 320 * Place.Scale, 200 * Place.Scale};
    SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
    // The back buffer's content is undefined after a present, so the borders are blackened every
    // time.
    SDL_RenderClear(Renderer);
    SDL_RenderCopy(Renderer, Texture, nullptr, &to);
    SDL_RenderPresent(Renderer);
}
