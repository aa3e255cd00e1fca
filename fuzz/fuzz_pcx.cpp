// Fuzz target: a PCX file's bytes through the image check that
// load_textures makes, then, for an image the check takes, through the
// graphics library's loader, which must give an 8-bit bitmap of the size
// the header states.
#include <allegro.h>

#include <cstddef>
#include <cstdint>

#include "fuzz_world.h"
#include "level/textures.h"

int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz_start();
    return 0;
}

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *path = write_level_file(data, size, "image.pcx");
    const int ok = pcx_file_ok(path);
    if (close_left_streams() != 0) fuzz_fail("the image check left its file open");
    if (!ok) return 0;
    PALETTE pal;
    BITMAP *bmp = load_bitmap(path, pal);
    if (!bmp) fuzz_fail("an image the check takes does not load");
    const int w = (data[8] | data[9] << 8) - (data[4] | data[5] << 8) + 1;
    const int h = (data[10] | data[11] << 8) - (data[6] | data[7] << 8) + 1;
    if (bitmap_color_depth(bmp) != 8 || bmp->w != w || bmp->h != h)
        fuzz_fail("an image loads at another depth or size than its header says");
    destroy_bitmap(bmp);
    return 0;
}
