// Test entry: Allegro without a display, enough for memory bitmaps,
// image and datafile loading.
#include <allegro.h>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 2;
    set_color_depth(8);
    set_color_conversion(COLORCONV_NONE);
    return RUN_ALL_TESTS();
}
