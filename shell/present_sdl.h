// SDL's own way of showing the picture, wherever the X11 way cannot: the
// changed rows converted into a picture-sized buffer and uploaded into a
// streaming texture, which SDL's renderer (on the GPU where there is one)
// scales into the window, nearest pixel, black around it.
#pragma once

#include <SDL.h>

#include "shell/pixels.h"

// Makes the renderer and the texture for the window; 1 on success.
int sdl_start(SDL_Window *window);
// Frees the renderer and the texture.
void sdl_stop();
// The picture-sized buffer the rows are converted into, and its format.
PixelImage sdl_image();
PixelFormat sdl_format();
// Shows the picture in this layout from now on, at once.
void sdl_lay_out(const Layout &layout);
// Uploads picture rows y0 to y1 - 1 from the buffer into the texture.
void sdl_send_rows(int y0, int y1);
// Shows the texture, if anything was uploaded since it was last shown.
void sdl_finish();
