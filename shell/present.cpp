// Presentation of the 320 x 200 pictures in SDL's window: the window, its
// layout at every size and fullscreen, the way the rows reach it (the X
// server's scaling on X11, SDL's renderer elsewhere), and the pointer laid
// over the pictures.
#include "shell/present.h"

#include <SDL.h>

#include <chrono>
#include <mutex>
#include <string>

#include "shell/files.h"
#include "shell/icon.h"
#include "shell/present_sdl.h"
#include "shell/present_x11.h"
#include "shell/settings.h"

// The shown picture is made in Compose: the picture, then the pointer.
static BITMAP *Compose = nullptr;
static BITMAP *PointerSprite = nullptr;
static BITMAP *Arrow = nullptr;
static int PointerShown = 0;
static std::chrono::steady_clock::time_point LastShown;

// How pictures are shown: not yet (a plain copy into `screen`), into a
// test's memory bitmap, by the X server's scaling, or by SDL's renderer.
enum Way { NotOpen, IntoBitmap, ServerScaled, Rendered };
static Way Showing = NotOpen;
static BITMAP *TestWindow = nullptr;
static Layout Place = lay_out(320, 200);

// The window, its title, the desktop, the window's scale, fullscreen, and
// the windowed place to go back to where no window manager keeps it.
static SDL_Window *Window = nullptr;
static std::string Title;
static int DesktopW = 320;
static int DesktopH = 200;
static int WindowScale = 1;
static int Fullscreen = 0;
static int SwitchAsked = 0;
static SDL_Rect Windowed{0, 0, 320, 200};
// The window was maximised when fullscreen began.
static int WasMaximised = 0;
// 1 while the system's pointer is hidden, over the picture.
static int SystemPointerHidden = 0;

// A display refresh of the 70 Hz mode.
static const std::chrono::microseconds Refresh(14286);

// The standard arrow: '1' outline, '2' fill, its tip at (1, 1).
static const char *const ArrowShape[] = {
    "............", ".1..........", ".11.........", ".121........", ".1221.......", ".12221......",
    ".122221.....", ".1222221....", ".12222221...", ".122222221..", ".1222222221.", ".12222111111",
    ".1221221....", ".121.1221...", ".11..1221...", ".1....1221..", "......1221..", ".......11...",
};

// The palette entry other than the transparent 0 closest to (r, g, b).
static int closest_colour(const RGB *pal, int r, int g, int b)
{
    int best = 1, best_d = 1 << 30;
    for (int i = 1; i < 256; i++) {
        const int dr = pal[i].r - r, dg = pal[i].g - g, db = pal[i].b - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < best_d) best = i, best_d = d;
    }
    return best;
}

// Makes the arrow in the colours of the current palette closest to black
// and white.
static BITMAP *make_arrow()
{
    PALETTE pal;
    get_palette(pal);
    const int outline = closest_colour(pal, 0, 0, 0);
    const int fill = closest_colour(pal, 63, 63, 63);
    const int rows = sizeof ArrowShape / sizeof ArrowShape[0];
    BITMAP *bmp = create_bitmap_ex(8, 12, rows);
    if (!bmp) return nullptr;
    clear_to_color(bmp, 0);
    for (int y = 0; y < rows; y++)
        for (int x = 0; ArrowShape[y][x]; x++) {
            if (ArrowShape[y][x] == '1') putpixel(bmp, x, y, outline);
            if (ArrowShape[y][x] == '2') putpixel(bmp, x, y, fill);
        }
    return bmp;
}

int window_scale(int w, int h)
{
    const int most = fit_scale(w, h);
    const int wanted = ScaleSetting ? ScaleSetting : fit_scale(w * 9 / 10, h * 9 / 10);
    return wanted < most ? wanted : most;
}

Layout window_layout()
{
    return Place;
}

// Draws the whole window again in the current layout.
static void redraw()
{
    if (Showing == ServerScaled) x11_lay_out(Place);
    if (Showing == Rendered) sdl_lay_out(Place);
}

void window_resized(int w, int h)
{
    if (!Window) return;
    Place = lay_out(w, h);
    redraw();
}

void window_exposed()
{
    redraw();
}

int window_events_waiting()
{
    if (!Window) return 0;
    return Showing == ServerScaled ? x11_events_waiting() : 1;
}

// Switches to fullscreen (on 1) or back. Where a window manager keeps the
// windows, or on a display that is not X11, SDL asks it for the desktop's
// fullscreen; on a bare X server the window itself is made the display's
// size and place, and given back its own after.
static void set_fullscreen(int on)
{
    if (!x11_window(Window) || x11_window_manager(Window)) {
        // A maximised window comes back maximised: SDL gives it back its
        // windowed size alone.
        if (on) WasMaximised = (SDL_GetWindowFlags(Window) & SDL_WINDOW_MAXIMIZED) != 0;
        SDL_SetWindowFullscreen(Window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!on && WasMaximised) SDL_MaximizeWindow(Window);
    } else if (on) {
        SDL_GetWindowPosition(Window, &Windowed.x, &Windowed.y);
        SDL_GetWindowSize(Window, &Windowed.w, &Windowed.h);
        SDL_SetWindowPosition(Window, 0, 0);
        SDL_SetWindowSize(Window, DesktopW, DesktopH);
    } else {
        SDL_SetWindowSize(Window, Windowed.w, Windowed.h);
        SDL_SetWindowPosition(Window, Windowed.x, Windowed.y);
    }
    Fullscreen = on;
}

// Starts the way the rows reach the window: the server's scaling on X11
// where it can, else SDL's renderer. Returns 0 when neither can.
static int start_way()
{
    if (x11_start(Window)) {
        Showing = ServerScaled;
        convert_into_pair(x11_image(0), x11_image(1), x11_format());
        return 1;
    }
    if (sdl_start(Window)) {
        Showing = Rendered;
        convert_into(sdl_image(), sdl_format());
        return 1;
    }
    return 0;
}

// The window's icon: every size on X11, where the window manager picks one;
// elsewhere SDL's one icon, the largest up to 64 pixels.
static void set_icon()
{
    const IconSet icons = load_icons(find_data_file("vkgame.icons").c_str());
    if (x11_window(Window)) {
        x11_set_icon(Window, icons);
        return;
    }
    const IconImage *best = nullptr;
    for (const IconImage &icon : icons)
        if (icon.Size <= 64 && (!best || icon.Size > best->Size)) best = &icon;
    if (!best) return;
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t *>(best->Pixels.data()), best->Size, best->Size, 32, best->Size * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(Window, surface);
    SDL_FreeSurface(surface);
}

// Held by wake_window_wait while it pushes into SDL's queue, and while the
// window is made or closed: a wake that another thread started ends before
// the window, and after it SDL, goes away.
static std::mutex WakeLock;
// 1 from the window's making to its closing: a wait on its events can be woken.
static int Wakeable = 0;

// Lets wake_window_wait push into SDL's queue (1) or not (0), once a wake
// that runs has ended.
static void set_wakeable(int on)
{
    std::lock_guard<std::mutex> hold(WakeLock);
    Wakeable = on;
}

// Opens the window at the windowed size, fullscreen if the settings say so,
// with the way of showing and the icon. On X11 these come after it is
// shown, which it is the sooner for; elsewhere SDL's renderer is made
// first, as SDL may make the window anew for it.
static int open_window()
{
    Windowed = SDL_Rect{0, 0, 320 * WindowScale, 200 * WindowScale};
    Window = SDL_CreateWindow(Title.c_str(), 0, 0, Windowed.w, Windowed.h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!Window) return 0;
    set_wakeable(1);
    const int x11 = x11_window(Window);
    if (!x11 && !start_way()) {
        present_close();
        return 0;
    }
    SDL_SetWindowMinimumSize(Window, 320, 200);
    x11_leave_place(Window);
    if (FullscreenSetting) set_fullscreen(1);
    const int bare = x11 && !x11_window_manager(Window);
    int revert = 0;
    const unsigned long focus = bare ? x11_focus(Window, &revert) : 0;
    SDL_ShowWindow(Window);
    if (bare) x11_return_focus(Window, focus, revert);
    if (x11 && !start_way()) {
        present_close();
        return 0;
    }
    set_icon();
    int w, h;
    SDL_GetWindowSize(Window, &w, &h);
    Place = lay_out(w, h);
    redraw();
    return 1;
}

int present_open()
{
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        DesktopW = desktop.w;
        DesktopH = desktop.h;
    }
    WindowScale = window_scale(DesktopW, DesktopH);
    if (!Compose) Compose = create_bitmap_ex(8, 320, 200);
    if (!Compose) return 0;
    if (!open_window()) return 0;
    SwitchAsked = 0;
    return 1;
}

void present_close()
{
    if (!Window) return;
    set_wakeable(0);
    if (Showing == ServerScaled) x11_stop();
    if (Showing == Rendered) sdl_stop();
    x11_window_closing(Window);
    SDL_DestroyWindow(Window);
    Window = nullptr;
    Showing = NotOpen;
    reset_pixels();
    Fullscreen = 0;
}

int window_open()
{
    return Window != nullptr;
}

void wake_window_wait()
{
    std::lock_guard<std::mutex> hold(WakeLock);
    if (!Wakeable) return;
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
}

int window_is_x11()
{
    return Window && x11_window(Window);
}

void present_on(BITMAP *window)
{
    if (!Compose) Compose = create_bitmap_ex(8, 320, 200);
    TestWindow = window;
    Place = lay_out(window ? window->w : 320, window ? window->h : 200);
    Showing = window ? IntoBitmap : NotOpen;
    reset_pixels();
    if (window)
        convert_into(PixelImage{window->line[0], (int)(window->line[1] - window->line[0]),
                                (bitmap_color_depth(window) + 7) / 8, Place.Scale, Place.Left,
                                Place.Top},
                     depth_format(bitmap_color_depth(window)));
}

// 1 while the pointer is over the picture.
static int pointer_on_picture()
{
    const int x = pointer_x(), y = pointer_y();
    return x >= 0 && x < 320 && y >= 0 && y < 200;
}

// Hides the system's pointer over the picture, where the pointer sprite
// stands for it, and shows it over the borders.
static void place_system_pointer()
{
    const int hide = pointer_on_picture();
    if (hide == SystemPointerHidden) return;
    SystemPointerHidden = hide;
    SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
}

// Sends the changed rows the way the window is shown.
static void send_band(int image, int y0, int y1)
{
    if (Showing == ServerScaled) x11_send_rows(image, y0, y1);
    if (Showing == Rendered) sdl_send_rows(y0, y1);
}

void present(BITMAP *picture)
{
    if (Showing == NotOpen) {
        if (screen) blit(picture, screen, 0, 0, 0, 0, 320, 200);
        return;
    }
    if (SwitchAsked && Window) set_fullscreen(!Fullscreen);
    SwitchAsked = 0;
    BITMAP *shown = picture;
    BITMAP *sprite = PointerSprite ? PointerSprite : Arrow;
    if (PointerShown && sprite) {
        blit(picture, Compose, 0, 0, 0, 0, 320, 200);
        draw_sprite(Compose, sprite, pointer_x() - 1, pointer_y() - 1);
        shown = Compose;
    }
    if (Window) place_system_pointer();
    if (Showing == ServerScaled) x11_begin(next_image());
    convert_changed_rows(shown, send_band);
    if (Showing == ServerScaled) x11_finish();
    if (Showing == Rendered) sdl_finish();
    LastShown = std::chrono::steady_clock::now();
}

int present_idle(BITMAP *picture)
{
    if (Showing == NotOpen) return 0;
    const auto since = std::chrono::steady_clock::now() - LastShown;
    if (since >= Refresh) {
        present(picture);
        return 0;
    }
    return (int)std::chrono::ceil<std::chrono::milliseconds>(Refresh - since).count();
}

void wait_drawn()
{
    if (Showing == ServerScaled) x11_sync();
}

void toggle_fullscreen()
{
    SwitchAsked = 1;
}

int is_fullscreen()
{
    return Fullscreen;
}

void set_caption(const char *title)
{
    Title = title;
    if (Window) SDL_SetWindowTitle(Window, title);
}

// Rounds a division towards minus infinity, so that the border left of
// or above the picture maps to negative pixels.
static int floor_div(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int pointer_x()
{
    return floor_div(mouse_x - Place.Left, Place.Scale);
}

int pointer_y()
{
    return floor_div(mouse_y - Place.Top, Place.Scale);
}

int pointer_b()
{
    return pointer_on_picture() ? mouse_b : 0;
}

void position_pointer(int x, int y)
{
    const int wx = Place.Left + x * Place.Scale, wy = Place.Top + y * Place.Scale;
    mouse_x = wx < 0 ? 0 : wx >= Place.WindowW ? Place.WindowW - 1 : wx;
    mouse_y = wy < 0 ? 0 : wy >= Place.WindowH ? Place.WindowH - 1 : wy;
    if (Window) SDL_WarpMouseInWindow(Window, mouse_x, mouse_y);
}

void set_pointer_sprite(BITMAP *sprite)
{
    PointerSprite = sprite;
    // The arrow is made once, the first time it is asked for, in the
    // palette set by then.
    if (!sprite && !Arrow) Arrow = make_arrow();
}

void show_pointer()
{
    PointerShown = 1;
}

void reset_presentation()
{
    present_close();
    present_on(nullptr);
    for (BITMAP **b : {&Compose, &Arrow})
        if (*b) {
            destroy_bitmap(*b);
            *b = nullptr;
        }
    PointerSprite = nullptr;
    PointerShown = 0;
    SwitchAsked = 0;
    WasMaximised = 0;
    SystemPointerHidden = 0;
    Place = lay_out(320, 200);
}
