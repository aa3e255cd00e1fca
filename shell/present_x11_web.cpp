// The browser has no X server: every window is SDL's own, shown through
// SDL's renderer on the page's canvas.
#include "shell/present_x11.h"

int x11_window(SDL_Window *)
{
    return 0;
}
int x11_start(SDL_Window *)
{
    return 0;
}
void x11_stop() {}
void x11_window_closing(SDL_Window *) {}
PixelImage x11_image(int)
{
    return PixelImage{};
}
PixelFormat x11_format()
{
    return PixelFormat{};
}
void x11_lay_out(const Layout &) {}
void x11_begin(int) {}
void x11_send_rows(int, int, int) {}
void x11_finish() {}
void x11_sync() {}
int x11_events_waiting()
{
    return 1;
}
int x11_key_press(const SDL_SysWMmsg *)
{
    return 0;
}
int x11_window_manager(SDL_Window *)
{
    return 1;
}
void x11_leave_place(SDL_Window *) {}
unsigned long x11_focus(SDL_Window *, int *revert)
{
    *revert = 0;
    return 0;
}
void x11_return_focus(SDL_Window *, unsigned long, int) {}
void x11_set_icon(SDL_Window *, const IconSet &) {}
