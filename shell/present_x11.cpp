// The server-scaled picture on SDL's X11 window.
#include "shell/present_x11.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

// The server's side: the display and window, the picture-sized images
// (two in shared memory, written in turn, where the server allows it, so
// that one is written while the server may still read the other; else
// one), the pixmap they are put into, the pictures the server scales from
// and into, and the request of each image's last put.
struct ServerSide {
    Display *Dpy = nullptr;
    Window Win = 0;
    XImage *Picture[2] = {nullptr, nullptr};
    XShmSegmentInfo Shm[2]{};
    int UsesShm = 0;
    Pixmap Pix = 0;
    GC Gc = nullptr;
    ::Picture From = 0;
    ::Picture To = 0;
    unsigned long LastPut[2] = {0, 0};
    int Sent = 0;
    Layout Place{320, 200, 1, 0, 0};
};
static ServerSide Server;

// The display and X window of an SDL window, if it is an X11 one.
static int window_info(SDL_Window *window, Display **d, Window *w)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    *d = info.info.x11.display;
    *w = info.info.x11.window;
    return 1;
}

int x11_window(SDL_Window *window)
{
    Display *d;
    Window w;
    return window_info(window, &d, &w);
}

// The kinds of error already reported, a bit for each error code and
// request code. Atomic, as the handler runs on whichever thread's request
// made Xlib read the error (SDL wakes a wait through a display of its own,
// from the thread that pushes an event).
static std::atomic<uint32_t> Reported[256 * 256 / 32];
// The X window that the game closed last (0: none), whose late wakes are
// no error.
static std::atomic<unsigned long> ClosedWindow{0};

// Reports the error if its kind is new and goes on; Xlib's own handler
// would have ended the process.
static int report_error(Display *d, XErrorEvent *e)
{
    if (e->error_code == BadWindow && e->request_code == X_SendEvent && e->resourceid != 0 &&
        e->resourceid == ClosedWindow.load())
        return 0;
    const unsigned kind = e->error_code * 256u + e->request_code;
    const uint32_t bit = 1u << (kind % 32);
    if (Reported[kind / 32].fetch_or(bit) & bit) return 0;
    char what[160] = "", request[80] = "", number[16];
    XGetErrorText(d, e->error_code, what, sizeof what);
    snprintf(number, sizeof number, "%d", e->request_code);
    if (e->request_code < 128)
        XGetErrorDatabaseText(d, "XRequest", number, "", request, sizeof request);
    fprintf(stderr, "X error: %s in request %d.%d%s%s%s on resource 0x%lx; the game goes on.\n",
            what, e->request_code, e->minor_code, *request ? " (" : "", request,
            *request ? ")" : "", e->resourceid);
    return 0;
}

void x11_window_closing(SDL_Window *window)
{
    Display *d;
    Window w;
    if (window_info(window, &d, &w)) ClosedWindow = w;
}

void x11_catch_errors()
{
    XSetErrorHandler(report_error);
}

// Set by the error handler that stands while the shared memory is attached.
static int AttachFailed = 0;

static int note_attach_error(Display *, XErrorEvent *)
{
    AttachFailed = 1;
    return 0;
}

// Attaches the segment on the server's side; 0 where the server refuses it
// (a display on another machine cannot reach this one's memory), which
// Xlib's own error handler would have made the end of the program.
static int attach_shared_memory(Display *d, XShmSegmentInfo *shm)
{
    XSync(d, False);
    AttachFailed = 0;
    int (*old)(Display *, XErrorEvent *) = XSetErrorHandler(note_attach_error);
    const int attached = XShmAttach(d, shm);
    XSync(d, False);
    XSetErrorHandler(old);
    return attached && !AttachFailed;
}

// Makes a picture-sized image in shared memory that the server has
// attached; null where it cannot.
static XImage *make_shared_image(Visual *visual, int depth, XShmSegmentInfo *shm)
{
    Display *d = Server.Dpy;
    XImage *im = XShmCreateImage(d, visual, depth, ZPixmap, nullptr, shm, 320, 200);
    if (!im) return nullptr;
    shm->shmid = shmget(IPC_PRIVATE, im->bytes_per_line * 200, IPC_CREAT | 0600);
    shm->shmaddr = shm->shmid < 0 ? (char *)-1 : (char *)shmat(shm->shmid, 0, 0);
    shm->readOnly = True;
    const int attached = shm->shmaddr != (char *)-1 && attach_shared_memory(d, shm);
    if (shm->shmid >= 0) shmctl(shm->shmid, IPC_RMID, nullptr);
    if (attached) {
        im->data = shm->shmaddr;
        return im;
    }
    if (shm->shmaddr != (char *)-1) shmdt(shm->shmaddr);
    XDestroyImage(im);
    return nullptr;
}

// Makes the picture-sized images: two in shared memory where the server
// allows, else one in the client's memory, which each put copies out.
static void make_picture_images(Visual *visual, int depth)
{
    Display *d = Server.Dpy;
    if (XShmQueryExtension(d) &&
        (Server.Picture[0] = make_shared_image(visual, depth, &Server.Shm[0]))) {
        Server.UsesShm = 1;
        Server.Picture[1] = make_shared_image(visual, depth, &Server.Shm[1]);
        return;
    }
    XImage *im = XCreateImage(d, visual, depth, ZPixmap, 0, nullptr, 320, 200, 32, 0);
    if (im) im->data = static_cast<char *>(calloc(im->bytes_per_line, 200));
    Server.Picture[0] = im;
}

int x11_start(SDL_Window *window)
{
    x11_stop();
    if (!window_info(window, &Server.Dpy, &Server.Win)) return 0;
    Display *d = Server.Dpy;
    // SDL prefers a DirectColor visual where the server has one, and gives
    // the window a straight colour ramp: its pixels mean what TrueColor
    // pixels mean.
    XWindowAttributes attributes;
    int events, errors;
    if (!XGetWindowAttributes(d, Server.Win, &attributes) ||
        (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor) ||
        !XRenderQueryExtension(d, &events, &errors))
        return 0;
    XRenderPictFormat *format = XRenderFindVisualFormat(d, attributes.visual);
    if (!format) return 0;
    make_picture_images(attributes.visual, attributes.depth);
    if (!Server.Picture[0] || !Server.Picture[0]->data) {
        x11_stop();
        return 0;
    }
    const int bpp = Server.Picture[0]->bits_per_pixel;
    if ((bpp != 16 && bpp != 32) || Server.Picture[0]->byte_order != LSBFirst) {
        x11_stop();
        return 0;
    }
    Server.Pix = XCreatePixmap(d, Server.Win, 320, 200, attributes.depth);
    XGCValues black;
    black.foreground = BlackPixel(d, DefaultScreen(d));
    Server.Gc = XCreateGC(d, Server.Pix, GCForeground, &black);
    XFillRectangle(d, Server.Pix, Server.Gc, 0, 0, 320, 200);
    Server.From = XRenderCreatePicture(d, Server.Pix, format, 0, nullptr);
    Server.To = XRenderCreatePicture(d, Server.Win, format, 0, nullptr);
    XRenderSetPictureFilter(d, Server.From, FilterNearest, nullptr, 0);
    return 1;
}

void x11_stop()
{
    Display *d = Server.Dpy;
    if (d) {
        if (Server.From) XRenderFreePicture(d, Server.From);
        if (Server.To) XRenderFreePicture(d, Server.To);
        if (Server.Gc) XFreeGC(d, Server.Gc);
        if (Server.Pix) XFreePixmap(d, Server.Pix);
        for (int i = 0; i < 2; i++)
            if (Server.UsesShm && Server.Picture[i]) XShmDetach(d, &Server.Shm[i]);
        XSync(d, False);
    }
    for (int i = 0; i < 2; i++) {
        XImage *im = Server.Picture[i];
        if (!im) continue;
        if (Server.UsesShm) {
            shmdt(Server.Shm[i].shmaddr);
            im->data = nullptr;
        }
        XDestroyImage(im);
    }
    Server = ServerSide{};
}

PixelImage x11_image(int i)
{
    const XImage *im = Server.Picture[i];
    if (!im) return PixelImage{};
    return PixelImage{
        reinterpret_cast<uint8_t *>(im->data), im->bytes_per_line, im->bits_per_pixel / 8, 1, 0, 0};
}

PixelFormat x11_format()
{
    const XImage *im = Server.Picture[0];
    return PixelFormat{(uint32_t)im->red_mask, (uint32_t)im->green_mask, (uint32_t)im->blue_mask};
}

// Scales picture rows y0 to y1 - 1 from the pixmap into the window.
static void compose_rows(int y0, int y1)
{
    const Layout &p = Server.Place;
    XRenderComposite(Server.Dpy, PictOpSrc, Server.From, None, Server.To, 0, y0 * p.Scale, 0, 0,
                     p.Left, p.Top + y0 * p.Scale, 320 * p.Scale, (y1 - y0) * p.Scale);
}

void x11_lay_out(const Layout &layout)
{
    Server.Place = layout;
    const Layout &p = layout;
    Display *d = Server.Dpy;
    XTransform t = {{{XDoubleToFixed(1.0 / p.Scale), 0, 0},
                     {0, XDoubleToFixed(1.0 / p.Scale), 0},
                     {0, 0, XDoubleToFixed(1)}}};
    XRenderSetPictureTransform(d, Server.From, &t);
    const int right = p.Left + 320 * p.Scale, bottom = p.Top + 200 * p.Scale;
    XFillRectangle(d, Server.Win, Server.Gc, 0, 0, p.WindowW, p.Top);
    XFillRectangle(d, Server.Win, Server.Gc, 0, bottom, p.WindowW, p.WindowH - bottom);
    XFillRectangle(d, Server.Win, Server.Gc, 0, p.Top, p.Left, bottom - p.Top);
    XFillRectangle(d, Server.Win, Server.Gc, right, p.Top, p.WindowW - right, bottom - p.Top);
    compose_rows(0, 200);
    XFlush(d);
}

// The server answers each put with a completion event, which the event pump
// reads with the frame's other events; that tells Xlib the put is done
// without a round trip of its own. The image written now was put a frame
// before the last, which the server has long since read: what has come is
// read without waiting, and only a server that is behind is waited for.
void x11_begin(int image)
{
    Display *d = Server.Dpy;
    if (!Server.UsesShm || XLastKnownRequestProcessed(d) >= Server.LastPut[image]) return;
    XEventsQueued(d, QueuedAfterReading);
    if (XLastKnownRequestProcessed(d) < Server.LastPut[image]) XSync(d, False);
}

void x11_send_rows(int image, int y0, int y1)
{
    Display *d = Server.Dpy;
    XImage *im = Server.Picture[image];
    if (Server.UsesShm)
        XShmPutImage(d, Server.Pix, Server.Gc, im, 0, y0, 0, y0, 320, y1 - y0, True);
    else
        XPutImage(d, Server.Pix, Server.Gc, im, 0, y0, 0, y0, 320, y1 - y0);
    Server.LastPut[image] = NextRequest(d) - 1;
    compose_rows(y0, y1);
    Server.Sent = 1;
}

void x11_finish()
{
    if (Server.Sent) XFlush(Server.Dpy);
    Server.Sent = 0;
}

void x11_sync()
{
    if (Server.Dpy) XSync(Server.Dpy, False);
}

// 1 for the completion event of a put.
static Bool is_completion(Display *d, XEvent *e, XPointer)
{
    return e->type == XShmGetEventBase(d) + ShmCompletion;
}

int x11_events_waiting()
{
    Display *d = Server.Dpy;
    if (!d) return 1;
    if (XEventsQueued(d, QueuedAfterReading) == 0) return 0;
    XEvent e;
    while (Server.UsesShm && XCheckIfEvent(d, &e, is_completion, nullptr)) continue;
    return XEventsQueued(d, QueuedAlready) > 0;
}

int x11_key_press(const SDL_SysWMmsg *message)
{
    return message && message->subsystem == SDL_SYSWM_X11 &&
           message->msg.x11.event.type == KeyPress;
}

int x11_window_manager(SDL_Window *window)
{
    Display *d;
    Window w;
    if (!window_info(window, &d, &w)) return 0;
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char *data = nullptr;
    const int managed = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW,
                                           &type, &format, &items, &after, &data) == Success &&
                        items == 1;
    if (data) XFree(data);
    return managed;
}

void x11_leave_place(SDL_Window *window)
{
    Display *d;
    Window w;
    if (!window_info(window, &d, &w)) return;
    XSizeHints *hints = XAllocSizeHints();
    long supplied = 0;
    if (hints && XGetWMNormalHints(d, w, hints, &supplied)) {
        hints->flags &= ~(USPosition | PPosition);
        XSetWMNormalHints(d, w, hints);
    }
    if (hints) XFree(hints);
}

unsigned long x11_focus(SDL_Window *window, int *revert)
{
    Display *d;
    Window w, focus = 0;
    if (window_info(window, &d, &w)) XGetInputFocus(d, &focus, revert);
    return focus;
}

void x11_return_focus(SDL_Window *window, unsigned long focus, int revert)
{
    Display *d;
    Window w;
    if (!window_info(window, &d, &w)) return;
    XSetInputFocus(d, focus, revert, CurrentTime);
    XSync(d, False);
    XEvent e;
    while (XCheckWindowEvent(d, w, FocusChangeMask, &e)) continue;
}

// _NET_WM_ICON holds 32-bit items as the client's longs: width, height,
// then the pixels, for each size.
void x11_set_icon(SDL_Window *window, const IconSet &icons)
{
    Display *d;
    Window w;
    if (!window_info(window, &d, &w)) return;
    std::vector<unsigned long> data;
    for (const IconImage &icon : icons) {
        data.push_back(icon.Size);
        data.push_back(icon.Size);
        data.insert(data.end(), icon.Pixels.begin(), icon.Pixels.end());
    }
    if (data.empty()) return;
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(data.data()), (int)data.size());
}
