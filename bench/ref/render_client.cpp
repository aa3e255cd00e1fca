// The reference for the game's processor time: the least an X client does
// to show a scrolling 320 x 200 8-bit picture at 70 frames a second, scaled
// by a whole number: each frame it scrolls the picture a pixel, turns it
// through a palette into a 32-bit image in shared memory, puts it into a
// pixmap, has RENDER scale it into the window (nearest pixel), flushes, and
// sleeps to the next frame's absolute deadline. One put, one composite, one
// flush a frame; the completion events are read as they come.
//
//   render_client [SCALE] [--still]     (default 4; --still: the picture
//                                        does not change, nothing is sent)
//   render_client SCALE --rate N         N frames back to back, each waited
//                                        for; prints the frames a second
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char **argv)
{
    const int scale = argc > 1 && argv[1][0] != '-' ? atoi(argv[1]) : 4;
    const bool still = argc > 1 && std::string(argv[argc - 1]) == "--still";
    const long rate_frames = argc > 3 && std::string(argv[2]) == "--rate" ? atol(argv[3]) : 0;
    Display *d = XOpenDisplay(nullptr);
    if (!d || !XShmQueryExtension(d)) return 2;
    const int screen = DefaultScreen(d);
    Visual *visual = DefaultVisual(d, screen);
    const int depth = DefaultDepth(d, screen);
    const Window w =
        XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 320 * scale, 200 * scale, 0, 0, 0);
    XStoreName(d, w, "render reference");
    XMapWindow(d, w);

    XShmSegmentInfo shm{};
    XImage *im = XShmCreateImage(d, visual, depth, ZPixmap, nullptr, &shm, 320, 200);
    shm.shmid = shmget(IPC_PRIVATE, im->bytes_per_line * 200, IPC_CREAT | 0600);
    shm.shmaddr = im->data = (char *)shmat(shm.shmid, nullptr, 0);
    shm.readOnly = True;
    XShmAttach(d, &shm);
    XSync(d, False);
    shmctl(shm.shmid, IPC_RMID, nullptr);

    const Pixmap pix = XCreatePixmap(d, w, 320, 200, depth);
    const GC gc = XCreateGC(d, pix, 0, nullptr);
    XRenderPictFormat *format = XRenderFindVisualFormat(d, visual);
    const Picture from = XRenderCreatePicture(d, pix, format, 0, nullptr);
    const Picture to = XRenderCreatePicture(d, w, format, 0, nullptr);
    XRenderSetPictureFilter(d, from, FilterNearest, nullptr, 0);
    XTransform t = {{{XDoubleToFixed(1.0 / scale), 0, 0},
                     {0, XDoubleToFixed(1.0 / scale), 0},
                     {0, 0, XDoubleToFixed(1)}}};
    XRenderSetPictureTransform(d, from, &t);

    // A picture of stripes and its palette, scrolled a pixel a frame.
    static uint8_t picture[200][640];
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 640; x++) picture[y][x] = (uint8_t)((x / 16 + y / 16) * 7);
    uint32_t palette[256];
    for (int i = 0; i < 256; i++) palette[i] = (uint32_t)(i << 16 | (255 - i) << 8 | (i * 3 & 255));

    timespec next, start;
    clock_gettime(CLOCK_MONOTONIC, &next);
    start = next;
    for (long frame = 0;; frame++) {
        if (rate_frames && frame == rate_frames) {
            XSync(d, False);
            timespec end;
            clock_gettime(CLOCK_MONOTONIC, &end);
            const double s =
                (double)(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9;
            printf("%ld frames in %.3f seconds: %.0f frames a second\n", frame, s, frame / s);
            return 0;
        }
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
        }
        if (!still || frame == 0) {
            const int shift = (int)(frame % 320);
            for (int y = 0; y < 200; y++) {
                uint32_t *row = (uint32_t *)(im->data + y * im->bytes_per_line);
                for (int x = 0; x < 320; x++) row[x] = palette[picture[y][x + shift]];
            }
            XShmPutImage(d, pix, gc, im, 0, 0, 0, 0, 320, 200, True);
            XRenderComposite(d, PictOpSrc, from, None, to, 0, 0, 0, 0, 0, 0, 320 * scale,
                             200 * scale);
            XFlush(d);
        }
        if (rate_frames) {
            XSync(d, False);
            continue;
        }
        next.tv_nsec += 1000000000L / 70;
        if (next.tv_nsec >= 1000000000L) next.tv_nsec -= 1000000000L, next.tv_sec++;
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
}
