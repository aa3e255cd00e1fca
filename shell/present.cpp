// Presentation of the 320 x 200 pictures in the game's window: the palette
// turned into the window's pixels by a cached table, only the rows that
// changed converted and sent, the picture scaled by a whole number, the
// switch to and from fullscreen, and the pointer laid over the pictures.
//
// The window is the library's X11 window driver at the window's size. Where
// the X server has the RENDER extension and a true-colour visual, the
// changed rows go at picture size into a server pixmap and the server
// scales them into the window (nearest pixel, so every pixel is a sharp
// square): 64 000 pixels cross to the server, not the window's million or
// more. Elsewhere they are written scaled into the driver's own window image
// and sent as the driver sends a blit.
#include "shell/present.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrender.h>
#include <allegro.h>
#include <xalleg.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>

#include "shell/exits.h"
#include "shell/settings.h"

// The shown picture is made in Compose: the picture, then the pointer.
static BITMAP *Compose = nullptr;
static BITMAP *PointerSprite = nullptr;
static BITMAP *Arrow = nullptr;
static int PointerShown = 0;
static std::chrono::steady_clock::time_point LastShown;

// The window's size, window pixels per picture pixel, and the picture's
// top-left corner in the window.
static int WindowW = 320;
static int WindowH = 200;
static int Scale = 1;
static int Left = 0;
static int Top = 0;

// How pictures are shown: not yet (a plain copy into `screen`), into a
// test's memory bitmap, by the server's scaling, or through the driver's
// window image.
enum Way { NotOpen, IntoBitmap, ServerScaled, DriverImage };
static Way Showing = NotOpen;
static BITMAP *TestWindow = nullptr;

// Where converted rows are written: `Pitch` bytes a line, pixels of
// `Bytes` bytes, the picture `Zoom` pixels to a picture pixel with its
// top-left at (X, Y).
struct Image {
    uint8_t *Data;
    int Pitch;
    int Bytes;
    int Zoom;
    int X;
    int Y;
};
static Image Into;

// The picture as last converted, to find the rows that changed; every row
// counts as changed after a new mode or palette.
static BITMAP *Shown = nullptr;
static int AllChanged = 1;

// The window's pixel for each palette entry, and the palette it was made
// from.
static uint32_t PixelOf[256];
static PALETTE TablePalette;
static int TableValid = 0;

// One widened row, written once and copied into each of its image lines.
static const int MostScale = 32;
alignas(16) static uint8_t Row[320 * 4 * MostScale];

// The desktop, the window's scale and the fullscreen state.
static int DesktopW = 320;
static int DesktopH = 200;
static int DesktopDepth = 8;
static int WindowScale = 1;
static int Fullscreen = 0;
static std::atomic<int> SwitchAsked{0};

// The server's side of the scaled way: the picture-sized image (shared
// memory where the server allows it), the pixmap it is put into, the
// pictures the server scales from and into, and the last put's request.
struct ServerSide {
    XImage *Picture = nullptr;
    XShmSegmentInfo Shm{};
    int UsesShm = 0;
    Pixmap Pix = None;
    GC Gc = nullptr;
    ::Picture From = None;
    ::Picture To = None;
    unsigned long LastPut = 0;
    int Made = -1; // 1 once set up, 0 where the server cannot scale
    int Ready = 0; // the window shows the pixmap
};
static ServerSide Server;
static void (*DriverRedrawer)(int, int, int, int) = nullptr;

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

int fit_scale(int w, int h)
{
    const int s = w / 320 < h / 200 ? w / 320 : h / 200;
    return s < 1 ? 1 : s > MostScale ? MostScale : s;
}

int window_scale(int w, int h)
{
    const int most = fit_scale(w, h);
    const int wanted = ScaleSetting ? ScaleSetting : fit_scale(w * 9 / 10, h * 9 / 10);
    return wanted < most ? wanted : most;
}

// Lays the picture out in a w x h window: the largest whole scale that
// fits, centred.
static void lay_out(int w, int h)
{
    WindowW = w;
    WindowH = h;
    Scale = fit_scale(w, h);
    Left = (w - 320 * Scale) / 2;
    Top = (h - 200 * Scale) / 2;
    AllChanged = 1;
}

// ---- The palette as the window's pixels ----------------------------------

// A colour component of 0..255 placed in a pixel by its mask.
static uint32_t by_mask(int value, unsigned long mask)
{
    int shift = 0, bits = 0;
    while (mask && !(mask & 1)) mask >>= 1, shift++;
    while (mask & 1) mask >>= 1, bits++;
    return (uint32_t)(value >> (8 - bits)) << shift;
}

// The window's pixel for a colour of 0..63 components.
static uint32_t window_pixel(const RGB &c, int index)
{
    const int r = _rgb_scale_6[c.r], g = _rgb_scale_6[c.g], b = _rgb_scale_6[c.b];
    if (Showing == ServerScaled) {
        const XImage *im = Server.Picture;
        return by_mask(r, im->red_mask) | by_mask(g, im->green_mask) | by_mask(b, im->blue_mask);
    }
    const int depth =
        Showing == IntoBitmap ? bitmap_color_depth(TestWindow) : bitmap_color_depth(screen);
    return depth == 8 ? index : makecol_depth(depth, r, g, b);
}

// Makes the table anew when the palette changed since it was made; then
// every row counts as changed.
static void update_pixel_table()
{
    PALETTE pal;
    get_palette(pal);
    if (TableValid && memcmp(pal, TablePalette, sizeof pal) == 0) return;
    memcpy(TablePalette, pal, sizeof pal);
    for (int i = 0; i < 256; i++) PixelOf[i] = window_pixel(pal[i], i);
    TableValid = 1;
    AllChanged = 1;
}

// ---- Rows converted into an image ----------------------------------------

// Writes one picture row as `zoom` copies of each pixel.
template <typename Pixel> static void widen_row(const uint8_t *src, Pixel *dst, int zoom)
{
    if (zoom == 1) {
        for (int x = 0; x < 320; x++) dst[x] = (Pixel)PixelOf[src[x]];
        return;
    }
    for (int x = 0; x < 320; x++) {
        const Pixel p = (Pixel)PixelOf[src[x]];
        for (int k = 0; k < zoom; k++) *dst++ = p;
    }
}

// The same for three-byte pixels, lowest byte first.
static void widen_row_24(const uint8_t *src, uint8_t *dst, int zoom)
{
    for (int x = 0; x < 320; x++) {
        const uint32_t p = PixelOf[src[x]];
        for (int k = 0; k < zoom; k++, dst += 3) {
            dst[0] = p & 0xFF;
            dst[1] = (p >> 8) & 0xFF;
            dst[2] = (p >> 16) & 0xFF;
        }
    }
}

// Copies the widened row into one line of the image. Where it can, it
// stores past the caches: the X server reads these lines, and fetching them
// back into this core before writing them costs more than the writing.
static void copy_row(uint8_t *dst, int bytes)
{
#ifdef __SSE2__
    if ((reinterpret_cast<uintptr_t>(dst) & 15) == 0 && bytes % 16 == 0) {
        for (int i = 0; i < bytes; i += 16)
            _mm_stream_si128(reinterpret_cast<__m128i *>(dst + i),
                             _mm_load_si128(reinterpret_cast<const __m128i *>(Row + i)));
        return;
    }
#endif
    memcpy(dst, Row, bytes);
}

// Converts picture row y into its `Zoom` lines of the image.
static void convert_row(const BITMAP *picture, int y)
{
    const uint8_t *src = picture->line[y];
    const int bytes = 320 * Into.Zoom * Into.Bytes;
    uint8_t *first = Into.Data + (Into.Y + y * Into.Zoom) * Into.Pitch + Into.X * Into.Bytes;
#ifdef __SSE2__
    // The server's picture-sized image: four pixels at a time, straight in.
    if (Into.Zoom == 1 && Into.Bytes == 4 && (reinterpret_cast<uintptr_t>(first) & 15) == 0) {
        __m128i *dst = reinterpret_cast<__m128i *>(first);
        for (int x = 0; x < 320; x += 4)
            _mm_stream_si128(dst++,
                             _mm_set_epi32((int)PixelOf[src[x + 3]], (int)PixelOf[src[x + 2]],
                                           (int)PixelOf[src[x + 1]], (int)PixelOf[src[x]]));
        return;
    }
#endif
    switch (Into.Bytes) {
    case 1: widen_row(src, Row, Into.Zoom); break;
    case 2: widen_row(src, reinterpret_cast<uint16_t *>(Row), Into.Zoom); break;
    case 3: widen_row_24(src, Row, Into.Zoom); break;
    default: widen_row(src, reinterpret_cast<uint32_t *>(Row), Into.Zoom); break;
    }
    for (int k = 0; k < Into.Zoom; k++) copy_row(first + k * Into.Pitch, bytes);
}

// Points the converted rows at an image and sizes the widened row for it.
static void convert_into(uint8_t *data, int pitch, int bytes, int zoom, int x, int y)
{
    Into = Image{data, pitch, bytes, zoom, x, y};
    TableValid = 0;
    AllChanged = 1;
}

// ---- The server's scaling ------------------------------------------------

// Scales picture rows y0 to y1 - 1 from the pixmap into the window.
static void compose_rows(int y0, int y1)
{
    XRenderComposite(_xwin.display, PictOpSrc, Server.From, None, Server.To, 0, y0 * Scale, 0, 0,
                     Left, Top + y0 * Scale, 320 * Scale, (y1 - y0) * Scale);
}

// Redraws a part of the window from the pixmap, the borders black; it
// stands in for the driver's redraw (on exposure and after a mode's
// clear) and runs with the display locked.
static void redraw_window(int x, int y, int w, int h)
{
    if (!Server.Ready) return;
    Display *d = _xwin.display;
    const int right = Left + 320 * Scale, bottom = Top + 200 * Scale;
    XFillRectangle(d, _xwin.window, Server.Gc, 0, 0, WindowW, Top);
    XFillRectangle(d, _xwin.window, Server.Gc, 0, bottom, WindowW, WindowH - bottom);
    XFillRectangle(d, _xwin.window, Server.Gc, 0, Top, Left, bottom - Top);
    XFillRectangle(d, _xwin.window, Server.Gc, right, Top, WindowW - right, bottom - Top);
    const int y0 = y < Top ? 0 : (y - Top) / Scale;
    const int y1 = (y + h - Top + Scale - 1) / Scale;
    if (x < right && x + w > Left && y1 > y0) compose_rows(y0, y1 < 200 ? y1 : 200);
}

// Makes the picture-sized image, in shared memory where the server allows.
static XImage *make_picture_image()
{
    Display *d = _xwin.display;
    XImage *im = nullptr;
    if (XShmQueryExtension(d))
        im = XShmCreateImage(d, _xwin.visual, _xwin.window_depth, ZPixmap, nullptr, &Server.Shm,
                             320, 200);
    if (im) {
        Server.Shm.shmid = shmget(IPC_PRIVATE, im->bytes_per_line * 200, IPC_CREAT | 0600);
        Server.Shm.shmaddr =
            Server.Shm.shmid < 0 ? (char *)-1 : (char *)shmat(Server.Shm.shmid, 0, 0);
        Server.Shm.readOnly = True;
        Server.UsesShm = Server.Shm.shmaddr != (char *)-1 && XShmAttach(d, &Server.Shm);
        if (Server.Shm.shmid >= 0) {
            XSync(d, False);
            shmctl(Server.Shm.shmid, IPC_RMID, nullptr);
        }
        if (Server.UsesShm) {
            im->data = Server.Shm.shmaddr;
            return im;
        }
        XDestroyImage(im);
    }
    im = XCreateImage(d, _xwin.visual, _xwin.window_depth, ZPixmap, 0, nullptr, 320, 200, 32, 0);
    if (im) im->data = static_cast<char *>(calloc(im->bytes_per_line, 200));
    return im;
}

// Sets up the server's scaling, the first time, where the server can do it
// for the window's visual; 1 when it is there.
static int start_server_scaling()
{
    if (Server.Made >= 0) return Server.Made;
    Server.Made = 0;
    Display *d = _xwin.display;
    int events, errors;
    if (_xwin.visual->c_class != TrueColor || !XRenderQueryExtension(d, &events, &errors)) return 0;
    XRenderPictFormat *format = XRenderFindVisualFormat(d, _xwin.visual);
    if (!format) return 0;
    Server.Picture = make_picture_image();
    if (!Server.Picture) return 0;
    const int bpp = Server.Picture->bits_per_pixel;
    if ((bpp != 16 && bpp != 32) || Server.Picture->byte_order != LSBFirst) return 0;
    Server.Pix = XCreatePixmap(d, _xwin.window, 320, 200, _xwin.window_depth);
    XGCValues black;
    black.foreground = BlackPixel(d, _xwin.screen);
    Server.Gc = XCreateGC(d, Server.Pix, GCForeground, &black);
    XFillRectangle(d, Server.Pix, Server.Gc, 0, 0, 320, 200);
    Server.From = XRenderCreatePicture(d, Server.Pix, format, 0, nullptr);
    Server.To = XRenderCreatePicture(d, _xwin.window, format, 0, nullptr);
    XRenderSetPictureFilter(d, Server.From, FilterNearest, nullptr, 0);
    _xwin_window_redrawer = redraw_window;
    Server.Made = 1;
    return 1;
}

// Scales by the window's scale from now on.
static void set_server_scale()
{
    XTransform t = {{{XDoubleToFixed(1.0 / Scale), 0, 0},
                     {0, XDoubleToFixed(1.0 / Scale), 0},
                     {0, 0, XDoubleToFixed(1)}}};
    XRenderSetPictureTransform(_xwin.display, Server.From, &t);
}

// Before the image is written again: waits for the server to have copied
// the last put from it, which it normally has (the driver's input handling
// talks to the server every 10 ms).
static void wait_for_server()
{
    if (Server.UsesShm && XLastKnownRequestProcessed(_xwin.display) < Server.LastPut)
        XSync(_xwin.display, False);
}

// Puts picture rows y0 to y1 - 1 into the pixmap and scales them into the
// window.
static void send_scaled_rows(int y0, int y1)
{
    Display *d = _xwin.display;
    if (Server.UsesShm)
        XShmPutImage(d, Server.Pix, Server.Gc, Server.Picture, 0, y0, 0, y0, 320, y1 - y0, False);
    else
        XPutImage(d, Server.Pix, Server.Gc, Server.Picture, 0, y0, 0, y0, 320, y1 - y0);
    Server.LastPut = NextRequest(d) - 1;
    compose_rows(y0, y1);
}

// ---- The driver's window image -------------------------------------------

// Sends picture rows y0 to y1 - 1, written into the screen's image, to the
// window, through the driver's own conversion where the formats differ.
static void send_image_rows(int y0, int y1)
{
    const int x = Left, y = Top + y0 * Scale, w = 320 * Scale, h = (y1 - y0) * Scale;
    if (_xwin.screen_to_buffer) _xwin.screen_to_buffer(x, y, w, h);
    DriverRedrawer(x - _xwin.scroll_x, y - _xwin.scroll_y, w, h);
}

// ---- Showing a picture ---------------------------------------------------

// Sends one band of changed rows.
static void send_rows(int y0, int y1)
{
    if (Showing == ServerScaled) send_scaled_rows(y0, y1);
    if (Showing == DriverImage) send_image_rows(y0, y1);
}

// Converts the rows of `picture` that differ from the ones shown and sends
// each band of changed rows to the window.
static void show_changed_rows(BITMAP *picture)
{
    const int window = Showing == ServerScaled || Showing == DriverImage;
    if (window) XLOCK();
    if (Showing == ServerScaled) wait_for_server();
    int band = -1, sent = 0;
    for (int y = 0; y <= 200; y++) {
        const int changed =
            y < 200 && (AllChanged || memcmp(picture->line[y], Shown->line[y], 320) != 0);
        if (changed) {
            convert_row(picture, y);
            memcpy(Shown->line[y], picture->line[y], 320);
            if (band < 0) band = y;
        } else if (band >= 0) {
#ifdef __SSE2__
            _mm_sfence();
#endif
            if (window) send_rows(band, y);
            band = -1;
            sent = 1;
        }
    }
    if (window) {
        if (sent) XFlush(_xwin.display);
        XUNLOCK();
    }
    AllChanged = 0;
}

// Asks a running window manager to show the window fullscreen or to stop
// doing so; without one, the window's size and place already say it.
static void ask_window_manager(int fullscreen)
{
    Display *d = _xwin.display;
    const Window root = DefaultRootWindow(d);
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char *data = nullptr;
    const int managed = XGetWindowProperty(d, root, check, 0, 1, False, XA_WINDOW, &type, &format,
                                           &items, &after, &data) == Success &&
                        items == 1;
    if (data) XFree(data);
    if (managed) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = _xwin.wm_window;
        e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = fullscreen ? 1 : 0; // add or remove
        e.xclient.data.l[1] = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
        e.xclient.data.l[3] = 1; // asked by a normal program
        XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }
    if (fullscreen) XMoveWindow(d, _xwin.wm_window, 0, 0);
}

// Sets the X11 window mode of w x h in the desktop's depth, else in 8 bits
// (which the driver converts); drawing goes on in 8-bit bitmaps either way.
static int set_window_mode(int w, int h)
{
    int ok = 0;
    const int depths[] = {DesktopDepth, 8};
    for (int depth : depths) {
        set_color_depth(depth);
        ok = set_gfx_mode(GFX_XWINDOWS, w, h, 0, 0) == 0;
        if (ok) break;
    }
    set_color_depth(8);
    return ok;
}

// Opens the window, or the display-sized one, and lays the picture out in
// it; the window shows the last picture again at once.
static int open_mode(int fullscreen)
{
    XLOCK();
    Server.Ready = 0;
    XUNLOCK();
    const int w = fullscreen ? DesktopW : 320 * WindowScale;
    const int h = fullscreen ? DesktopH : 200 * WindowScale;
    if (!set_window_mode(w, h)) return 0;
    Fullscreen = fullscreen;
    lay_out(SCREEN_W, SCREEN_H);
    set_mouse_range(0, 0, SCREEN_W - 1, SCREEN_H - 1);
    XLOCK();
    if (!DriverRedrawer) DriverRedrawer = _xwin_window_redrawer;
    if (start_server_scaling()) {
        Showing = ServerScaled;
        const XImage *im = Server.Picture;
        convert_into(reinterpret_cast<uint8_t *>(im->data), im->bytes_per_line,
                     im->bits_per_pixel / 8, 1, 0, 0);
        set_server_scale();
        Server.Ready = 1;
        redraw_window(0, 0, WindowW, WindowH);
    } else {
        Showing = DriverImage;
        _xwin_window_redrawer = DriverRedrawer;
        convert_into(screen->line[0], (int)(screen->line[1] - screen->line[0]),
                     (bitmap_color_depth(screen) + 7) / 8, Scale, Left, Top);
    }
    ask_window_manager(fullscreen);
    XFlush(_xwin.display);
    XUNLOCK();
    return 1;
}

// 1 while the keyboard's focus is on the game's window.
static int window_has_focus()
{
    Window focus;
    int revert;
    XLOCK();
    XGetInputFocus(_xwin.display, &focus, &revert);
    XUNLOCK();
    return focus == _xwin.window || focus == _xwin.wm_window;
}

// Switches between the window and fullscreen; the palette, the pointer's
// place in the picture and the keyboard's focus carry over (the mode's
// window is unmapped and mapped again, which loses the focus). If the new
// mode cannot be set, the old one comes back.
static void switch_mode()
{
    PALETTE pal;
    get_palette(pal);
    const int px = pointer_x(), py = pointer_y();
    const int focused = window_has_focus();
    if (!open_mode(!Fullscreen) && !open_mode(Fullscreen)) {
        Showing = NotOpen;
        equit("Setting VGA graphics mode (320*200*256c)!");
    }
    set_palette(pal);
    position_pointer(px, py);
    if (focused) {
        XLOCK();
        XSetInputFocus(_xwin.display, _xwin.window, RevertToParent, CurrentTime);
        XFlush(_xwin.display);
        XUNLOCK();
    }
}

int present_open()
{
    if (get_desktop_resolution(&DesktopW, &DesktopH) != 0) DesktopW = 320, DesktopH = 200;
    DesktopDepth = desktop_color_depth();
    if (DesktopDepth == 0) DesktopDepth = 8;
    WindowScale = window_scale(DesktopW, DesktopH);
    if (!Compose) Compose = create_bitmap_ex(8, 320, 200);
    if (!Shown) Shown = create_bitmap_ex(8, 320, 200);
    if (!Compose || !Shown) return 0;
    if (!open_mode(FullscreenSetting)) return 0;
    SwitchAsked = 0;
    return 1;
}

void present_on(BITMAP *window)
{
    if (!Compose) Compose = create_bitmap_ex(8, 320, 200);
    if (!Shown) Shown = create_bitmap_ex(8, 320, 200);
    TestWindow = window;
    lay_out(window ? window->w : 320, window ? window->h : 200);
    Showing = window ? IntoBitmap : NotOpen;
    if (window)
        convert_into(window->line[0], (int)(window->line[1] - window->line[0]),
                     (bitmap_color_depth(window) + 7) / 8, Scale, Left, Top);
}

void present(BITMAP *picture)
{
    if (Showing == NotOpen) {
        if (screen) blit(picture, screen, 0, 0, 0, 0, 320, 200);
        return;
    }
    const int window = Showing == ServerScaled || Showing == DriverImage;
    if (SwitchAsked.exchange(0) && window) switch_mode();
    BITMAP *shown = picture;
    BITMAP *sprite = PointerSprite ? PointerSprite : Arrow;
    if (PointerShown && sprite) {
        blit(picture, Compose, 0, 0, 0, 0, 320, 200);
        draw_sprite(Compose, sprite, pointer_x() - 1, pointer_y() - 1);
        shown = Compose;
    }
    update_pixel_table();
    show_changed_rows(shown);
    LastShown = std::chrono::steady_clock::now();
}

void present_idle(BITMAP *picture)
{
    if (Showing != NotOpen && std::chrono::steady_clock::now() - LastShown >= Refresh)
        present(picture);
}

void toggle_fullscreen()
{
    SwitchAsked = 1;
}

int is_fullscreen()
{
    return Fullscreen;
}

// Rounds a division towards minus infinity, so that the border left of
// or above the picture maps to negative pixels.
static int floor_div(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int pointer_x()
{
    return floor_div(mouse_x - Left, Scale);
}

int pointer_y()
{
    return floor_div(mouse_y - Top, Scale);
}

int pointer_b()
{
    const int x = pointer_x(), y = pointer_y();
    return x >= 0 && x < 320 && y >= 0 && y < 200 ? mouse_b : 0;
}

void position_pointer(int x, int y)
{
    position_mouse(Left + x * Scale, Top + y * Scale);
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
    PointerSprite = nullptr;
    PointerShown = 0;
    if (Arrow) destroy_bitmap(Arrow);
    Arrow = nullptr;
}
