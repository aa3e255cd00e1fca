// Reads what the display shows in an area straight from the X server: prints
// a checksum of its pixels and the number of colours in it, so that a test
// can wait, cheaply and often, until the picture changes or shows something,
// and with a file name also writes the area as a binary PPM (what shotinfo
// reads).
// Usage: xshot [WxH+X+Y [OUT.ppm]] (on $DISPLAY; default: the whole screen)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <unordered_set>
#include <vector>

int main(int argc, char **argv)
{
    Display *d = XOpenDisplay(nullptr);
    if (!d) return 2;
    Window root = DefaultRootWindow(d);
    XWindowAttributes attr;
    XGetWindowAttributes(d, root, &attr);
    unsigned w = attr.width, h = attr.height;
    int x = 0, y = 0;
    if (argc > 1 && sscanf(argv[1], "%ux%u+%d+%d", &w, &h, &x, &y) != 4) return 2;
    XImage *img = XGetImage(d, root, x, y, w, h, AllPlanes, ZPixmap);
    if (!img) return 1;
    // The pixels as RGB bytes, FNV-1a over them, and the colours seen.
    std::vector<unsigned char> rgb;
    rgb.reserve((size_t)w * h * 3);
    uint64_t sum = 1469598103934665603ull;
    std::unordered_set<unsigned long> colours;
    for (unsigned r = 0; r < h; r++)
        for (unsigned c = 0; c < w; c++) {
            unsigned long p = XGetPixel(img, c, r);
            colours.insert(p);
            for (unsigned long mask : {img->red_mask, img->green_mask, img->blue_mask}) {
                unsigned shift = __builtin_ctzl(mask);
                unsigned char v = (p & mask) >> shift;
                rgb.push_back(v);
                sum = (sum ^ v) * 1099511628211ull;
            }
        }
    XDestroyImage(img);
    XCloseDisplay(d);
    printf("%016llx %zu\n", (unsigned long long)sum, colours.size());
    if (argc > 2) {
        FILE *f = fopen(argv[2], "wb");
        if (!f) return 1;
        fprintf(f, "P6\n%u %u\n255\n", w, h);
        fwrite(rgb.data(), 1, rgb.size(), f);
        if (fclose(f) != 0) return 1;
    }
    return 0;
}
