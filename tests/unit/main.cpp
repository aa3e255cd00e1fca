// Test entry: Allegro without a display, enough for memory bitmaps,
// image and datafile loading; the player's records in a folder of the
// run's own, never the user's.
#include <allegro.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("unit_tests_data_" + std::to_string(getpid()));
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 2;
    set_color_depth(8);
    set_color_conversion(COLORCONV_NONE);
    const int failed = RUN_ALL_TESTS();
    std::filesystem::remove_all(data);
    return failed;
}
