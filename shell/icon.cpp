// Reading the window icon's sizes.
#include "shell/icon.h"

#include <cstdio>
#include <cstring>

#include "shell/regular_file.h"

IconSet load_icons(const char *path)
{
    IconSet icons;
    FILE *f = open_regular_file(path);
    if (!f) return icons;
    char magic[8];
    if (fread(magic, 1, 8, f) != 8 || memcmp(magic, "VKICONS1", 8) != 0) {
        fclose(f);
        return icons;
    }
    unsigned char head[2];
    while (fread(head, 1, 2, f) == 2) {
        const int size = head[0] << 8 | head[1];
        // Bounds the buffers before they are allocated: 1024 * 1024 * 4 bytes, 4 MB, at most for
        // each.
        if (size < 1 || size > 1024) break;
        IconImage icon{size, std::vector<uint32_t>((size_t)size * size)};
        std::vector<unsigned char> rgba((size_t)size * size * 4);
        // A size cut short is dropped whole; the ones before it are kept.
        if (fread(rgba.data(), 1, rgba.size(), f) != rgba.size()) break;
        for (size_t i = 0; i < icon.Pixels.size(); i++) {
            const unsigned char *p = &rgba[i * 4];
            // Bytes 10 20 30 FF (hex) become 0xFF102030; the cast keeps an alpha of 0x80 or more
            // out of int's sign bit.
            icon.Pixels[i] = (uint32_t)p[3] << 24 | p[0] << 16 | p[1] << 8 | p[2];
        }
        icons.push_back(std::move(icon));
    }
    fclose(f);
    return icons;
}
