// The presentation's choices and its picture: the window's scale on
// desktops of many sizes and with the settings, the picture laid out and
// converted into a window of 32-bit pixels (every picture pixel a sharp
// square, the borders left alone, only changed rows written again), and the
// pointer mapped from window pixels to picture pixels, borders included;
// two images written in turn send every changed row once a frame.
#include <gtest/gtest.h>

#include "shell/pixels.h"
#include "shell/present.h"
#include "shell/settings.h"

#include <cstring>
#include <vector>

namespace {

TEST(WindowScale, LargestWholeMultipleInsideNinetyPercent)
{
    struct {
        int w, h, scale;
    } desktops[] = {
        {640, 400, 1},   {640, 480, 1},   {800, 600, 2},   {1024, 768, 2},
        {1280, 720, 3},  {1280, 1024, 3}, {1366, 768, 3},  {1600, 900, 4},
        {1920, 1080, 4}, {1920, 1200, 5}, {2560, 1080, 4}, {2560, 1440, 6},
        {3440, 1440, 6}, {3840, 2160, 9}, {320, 200, 1},   {100, 100, 1},
    };
    ScaleSetting = 0;
    for (auto d : desktops) EXPECT_EQ(window_scale(d.w, d.h), d.scale) << d.w << " x " << d.h;
    EXPECT_EQ(320 * window_scale(1920, 1080), 1280);
    EXPECT_EQ(200 * window_scale(1920, 1080), 800);
}

TEST(WindowScale, TheSettingFixesItWithinTheDesktop)
{
    struct {
        int setting, w, h, scale;
    } cases[] = {
        {1, 1920, 1080, 1}, {2, 1920, 1080, 2}, {5, 1920, 1080, 5},
        {6, 1920, 1080, 5}, {8, 1920, 1080, 5}, {8, 3840, 2160, 8},
        {3, 640, 480, 2},   {4, 640, 400, 2},   {2, 320, 200, 1},
    };
    for (auto c : cases) {
        ScaleSetting = c.setting;
        EXPECT_EQ(window_scale(c.w, c.h), c.scale)
            << "scale = " << c.setting << " on " << c.w << " x " << c.h;
    }
    ScaleSetting = 0;
}

TEST(WindowScale, FullscreenFitsTheWholeDisplay)
{
    struct {
        int w, h, scale;
    } displays[] = {{1920, 1080, 5}, {1366, 768, 3}, {1280, 800, 4}, {3840, 2160, 10},
                    {640, 480, 2},   {320, 200, 1},  {300, 150, 1}};
    for (auto d : displays) EXPECT_EQ(fit_scale(d.w, d.h), d.scale) << d.w << " x " << d.h;
}

// Every window size lays the picture out at the largest whole scale that
// fits, centred; the pointer maps back to picture pixels in that layout,
// the picture's corners to its corners and the borders outside it.
TEST(WindowLayout, LargestWholeScaleCentredAndThePointerFollows)
{
    struct {
        int w, h, scale, left, top;
    } sizes[] = {{320, 200, 1, 0, 0},       {1700, 1000, 5, 50, 0},   {800, 500, 2, 80, 50},
                 {1280, 800, 4, 0, 0},      {1920, 1080, 5, 160, 40}, {1920, 1053, 5, 160, 26},
                 {3840, 2160, 10, 320, 80}, {640, 200, 1, 160, 0},    {321, 1000, 1, 0, 400}};
    for (auto s : sizes) {
        SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
        const Layout l = lay_out(s.w, s.h);
        EXPECT_EQ(l.Scale, s.scale);
        EXPECT_EQ(l.Left, s.left);
        EXPECT_EQ(l.Top, s.top);
        BITMAP *window = create_bitmap_ex(32, s.w, s.h);
        present_on(window);
        struct {
            int wx, wy, px, py;
        } points[] = {{s.left, s.top, 0, 0},
                      {s.left + 320 * s.scale - 1, s.top + 200 * s.scale - 1, 319, 199},
                      {s.left + 100 * s.scale + s.scale - 1, s.top + 50 * s.scale, 100, 50},
                      {s.left - 1, s.top - 1, -1, -1},
                      {s.left + 320 * s.scale, s.top + 200 * s.scale, 320, 200}};
        for (auto p : points) {
            mouse_x = p.wx;
            mouse_y = p.wy;
            EXPECT_EQ(pointer_x(), p.px) << "at " << p.wx << ", " << p.wy;
            EXPECT_EQ(pointer_y(), p.py) << "at " << p.wx << ", " << p.wy;
        }
        reset_presentation();
        destroy_bitmap(window);
    }
    mouse_x = 0;
    mouse_y = 0;
}

// A picture with a different colour in every 8 x 8 cell, a palette of 256
// distinct colours, and a 32-bit memory window to present into.
class PresentInto : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 256; i++) {
            Palette[i].r = i % 64;
            Palette[i].g = (i / 4) % 64;
            Palette[i].b = 63 - i % 64;
        }
        set_palette(Palette);
        Picture = create_bitmap_ex(8, 320, 200);
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++) Picture->line[y][x] = (x / 8 + y / 8 * 40) % 256;
    }
    void TearDown() override
    {
        reset_presentation();
        destroy_bitmap(Picture);
        if (Window) destroy_bitmap(Window);
        mouse_x = 0;
        mouse_y = 0;
        mouse_b = 0;
    }
    // Makes a w x h window of 32-bit pixels, cleared to `border`, and shows
    // the following pictures in it.
    void open(int w, int h, int border = 0x123456)
    {
        Window = create_bitmap_ex(32, w, h);
        clear_to_color(Window, border);
        present_on(Window);
    }
    // The window's pixel for palette entry c.
    int pixel(int c) const
    {
        return makecol32(_rgb_scale_6[Palette[c].r], _rgb_scale_6[Palette[c].g],
                         _rgb_scale_6[Palette[c].b]);
    }
    // Counts the window pixels that differ from the picture scaled by s with
    // its top-left at (left, top).
    int wrong_pixels(int s, int left, int top) const
    {
        int wrong = 0;
        for (int y = 0; y < 200 * s; y++)
            for (int x = 0; x < 320 * s; x++)
                wrong += getpixel(Window, left + x, top + y) != pixel(Picture->line[y / s][x / s]);
        return wrong;
    }

    PALETTE Palette;
    BITMAP *Picture = nullptr;
    BITMAP *Window = nullptr;
};

TEST_F(PresentInto, EveryPicturePixelBecomesASharpSquare)
{
    struct {
        int w, h, scale, left, top;
    } windows[] = {{320, 200, 1, 0, 0},
                   {1280, 800, 4, 0, 0},
                   {960, 600, 3, 0, 0},
                   {1920, 1080, 5, 160, 40},
                   {1366, 768, 3, 203, 84}};
    for (auto w : windows) {
        SCOPED_TRACE(testing::Message() << w.w << " x " << w.h);
        open(w.w, w.h);
        present(Picture);
        EXPECT_EQ(wrong_pixels(w.scale, w.left, w.top), 0);
        EXPECT_EQ(getpixel(Window, 0, 0), w.left || w.top ? 0x123456 : pixel(0)) << "border";
        EXPECT_EQ(getpixel(Window, w.w - 1, w.h - 1),
                  w.left || w.top ? 0x123456 : pixel(Picture->line[199][319]));
        destroy_bitmap(Window);
        Window = nullptr;
    }
}

TEST_F(PresentInto, OnlyChangedRowsAreWrittenAgain)
{
    open(1280, 800);
    present(Picture);
    // Marks made in the window stand until their rows change in the picture.
    putpixel(Window, 10, 4 * 50, 0xABCDEF);
    putpixel(Window, 10, 4 * 120 + 3, 0xABCDEF);
    Picture->line[120][100] ^= 1;
    present(Picture);
    EXPECT_EQ(getpixel(Window, 10, 4 * 50), 0xABCDEF) << "row 50 did not change";
    EXPECT_EQ(getpixel(Window, 10, 4 * 120 + 3), pixel(Picture->line[120][2])) << "row 120 did";
    EXPECT_EQ(getpixel(Window, 4 * 100 + 2, 4 * 120 + 1), pixel(Picture->line[120][100]));
}

TEST_F(PresentInto, ANewPaletteShowsInEveryRow)
{
    open(640, 400);
    present(Picture);
    for (int i = 0; i < 256; i++) Palette[i].g = 63 - Palette[i].g;
    set_palette(Palette);
    present(Picture);
    EXPECT_EQ(wrong_pixels(2, 0, 0), 0);
}

TEST_F(PresentInto, ThePointerSpriteScalesWithThePicture)
{
    BITMAP *sprite = create_bitmap_ex(8, 2, 2);
    clear_to_color(sprite, 0);
    putpixel(sprite, 1, 1, 200);
    open(1920, 1080);
    set_pointer_sprite(sprite);
    show_pointer();
    mouse_x = 160 + 5 * 100 + 2;
    mouse_y = 40 + 5 * 60 + 4;
    present(Picture);
    // The sprite's top-left is at picture (99, 59): its pixel (1, 1) at (100, 60).
    for (int k = 0; k < 25; k++)
        EXPECT_EQ(getpixel(Window, 160 + 500 + k % 5, 40 + 300 + k / 5), pixel(200)) << k;
    EXPECT_EQ(getpixel(Window, 160 + 495, 40 + 295), pixel(Picture->line[59][99]))
        << "colour 0 of the sprite lets the picture through";
    set_pointer_sprite(nullptr);
    destroy_bitmap(sprite);
}

TEST_F(PresentInto, WindowPixelsMapToPicturePixels)
{
    struct {
        int w, h; // the window
        int wx, wy, px, py, hits;
    } cases[] = {
        {320, 200, 0, 0, 0, 0, 1},          {320, 200, 319, 199, 319, 199, 1},
        {1280, 800, 401, 401, 100, 100, 1}, {1280, 800, 403, 400, 100, 100, 1},
        {1280, 800, 404, 399, 101, 99, 1},  {1280, 800, 1279, 799, 319, 199, 1},
        {960, 600, 302, 302, 100, 100, 1},  {1920, 1080, 662, 542, 100, 100, 1},
        {1920, 1080, 160, 40, 0, 0, 1},     {1920, 1080, 1759, 1039, 319, 199, 1},
        {1920, 1080, 159, 500, -1, 92, 0},  {1920, 1080, 1760, 500, 320, 92, 0},
        {1920, 1080, 800, 39, 128, -1, 0},  {1920, 1080, 800, 1040, 128, 200, 0},
        {1920, 1080, 0, 0, -32, -8, 0},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " at " << c.wx << ", " << c.wy);
        open(c.w, c.h);
        mouse_x = c.wx;
        mouse_y = c.wy;
        mouse_b = 1;
        EXPECT_EQ(pointer_x(), c.px);
        EXPECT_EQ(pointer_y(), c.py);
        EXPECT_EQ(pointer_b(), c.hits) << "a click on a border hits nothing";
        destroy_bitmap(Window);
        Window = nullptr;
    }
}

// The server's pixmap as two images written in turn fill it: each frame's
// one band is copied from the image it names.
struct PutLog {
    BITMAP *Images[2];
    BITMAP *Pixmap;
    std::vector<int> Bands; // image, y0, y1 of each band
};
PutLog *Puts = nullptr;

void put_band(int image, int y0, int y1)
{
    Puts->Bands.insert(Puts->Bands.end(), {image, y0, y1});
    blit(Puts->Images[image], Puts->Pixmap, 0, y0, 0, y0, 320, y1 - y0);
}

PixelImage image_of(BITMAP *b)
{
    return PixelImage{b->line[0], (int)(b->line[1] - b->line[0]), 4, 1, 0, 0};
}

TEST_F(PresentInto, TwoImagesInTurnSendEveryChangedRowInOneBand)
{
    PutLog log{{create_bitmap_ex(32, 320, 200), create_bitmap_ex(32, 320, 200)},
               create_bitmap_ex(32, 320, 200),
               {}};
    Puts = &log;
    convert_into_pair(image_of(log.Images[0]), image_of(log.Images[1]), depth_format(32));
    // Each frame changes some rows. A row changed in one frame and put back
    // in the next differs from the older image but not from the window; one
    // changed in the frame before (row 9) is stale in the image written now,
    // inside the band of the rows around it.
    struct {
        std::vector<int> rows;
        int y0, y1; // the band sent, none when y0 == y1
    } frames[] = {{{}, 0, 200},      {{5}, 5, 6},        {{5}, 5, 6},
                  {{}, 0, 0},        {{9, 150}, 9, 151}, {{8, 10}, 8, 11},
                  {{150}, 150, 151}, {{70, 71}, 70, 72}, {{}, 0, 0}};
    int image = 0;
    for (size_t f = 0; f < std::size(frames); f++) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        for (int y : frames[f].rows) Picture->line[y][7] ^= 3;
        log.Bands.clear();
        EXPECT_EQ(next_image(), image);
        EXPECT_EQ(convert_changed_rows(Picture, put_band), frames[f].y0 < frames[f].y1);
        if (frames[f].y0 < frames[f].y1) {
            EXPECT_EQ(log.Bands, (std::vector<int>{image, frames[f].y0, frames[f].y1}));
            image ^= 1;
        } else {
            EXPECT_TRUE(log.Bands.empty());
        }
        int wrong = 0;
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++)
                wrong += getpixel(log.Pixmap, x, y) != pixel(Picture->line[y][x]);
        EXPECT_EQ(wrong, 0);
    }
    reset_pixels();
    for (BITMAP *b : {log.Images[0], log.Images[1], log.Pixmap}) destroy_bitmap(b);
    Puts = nullptr;
}

// Every palette index in every place of a row of 64 (the wide conversion
// looks up 64 pixels at once, the top bit choosing between two halves of
// each table), into an image whose lines start on 64 bytes and into one
// whose lines do not, with the wide conversion and without: each pixel is
// its palette entry's.
TEST_F(PresentInto, EveryIndexConvertsAlikeWithTheWideConversionAndWithout)
{
    for (int i = 0; i < 256; i++) {
        Palette[i].r = (i * 5) % 64;
        Palette[i].g = (i * 11 + 7) % 64;
        Palette[i].b = (i * 29 + 3) % 64;
    }
    set_palette(Palette);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) Picture->line[y][x] = (x * 7 + y * 13 + x / 64 * 91) % 256;
    std::vector<uint32_t> store(321 * 200 + 16);
    for (int wide : {1, 0})
        for (int offset : {0, 4}) {
            SCOPED_TRACE(testing::Message() << "wide " << wide << ", offset " << offset);
            uint8_t *base = reinterpret_cast<uint8_t *>(store.data());
            base += (64 - reinterpret_cast<uintptr_t>(base) % 64) % 64 + offset;
            use_wide_conversion(wide);
            convert_into(PixelImage{base, 321 * 4, 4, 1, 0, 0}, depth_format(32));
            EXPECT_EQ(convert_changed_rows(Picture, nullptr), 1);
            int wrong = 0;
            for (int y = 0; y < 200; y++)
                for (int x = 0; x < 320; x++) {
                    uint32_t p;
                    memcpy(&p, base + y * 321 * 4 + x * 4, 4);
                    wrong += p != (uint32_t)pixel(Picture->line[y][x]);
                }
            EXPECT_EQ(wrong, 0);
            reset_pixels();
        }
    use_wide_conversion(1);
}

} // namespace
