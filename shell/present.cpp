// Presentation of the 320 x 200 pictures in the game's window, and the
// pointer laid over them.
#include "shell/present.h"

#include <chrono>

BITMAP *Canvas = nullptr;

// The shown picture is made in Compose: the picture, then the pointer.
static BITMAP *Compose = nullptr;
static int Open = 0;
static BITMAP *PointerSprite = nullptr;
static BITMAP *Arrow = nullptr;
static int PointerShown = 0;
static std::chrono::steady_clock::time_point LastShown;

// Window pixels per picture pixel, and the picture's top-left corner in
// the window.
static int Scale = 1;
static int Left = 0;
static int Top = 0;

// A display refresh of the 70 Hz mode.
static const std::chrono::microseconds Refresh(14286);

// The standard arrow: '1' outline, '2' fill, its tip at (1, 1).
static const char *const ArrowShape[] = {
    "............", ".1..........", ".11.........", ".121........", ".1221.......", ".12221......",
    ".122221.....", ".1222221....", ".12222221...", ".122222221..", ".1222222221.", ".12222111111",
    ".1221221....", ".121.1221...", ".11..1221...", ".1....1221..", "......1221..", ".......11...",
};

// The palette entry other than the transparent 0 closest to (r, g, b).
static int closest_colour(const RGB *pal, int r, int g, int b) {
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
static BITMAP *make_arrow() {
    PALETTE pal;
    get_palette(pal);
    const int outline = closest_colour(pal, 0, 0, 0);
    const int fill = closest_colour(pal, 63, 63, 63);
    const int rows = sizeof ArrowShape / sizeof ArrowShape[0];
    BITMAP *bmp = create_bitmap(12, rows);
    if (!bmp) return nullptr;
    clear_to_color(bmp, 0);
    for (int y = 0; y < rows; y++)
        for (int x = 0; ArrowShape[y][x]; x++) {
            if (ArrowShape[y][x] == '1') putpixel(bmp, x, y, outline);
            if (ArrowShape[y][x] == '2') putpixel(bmp, x, y, fill);
        }
    return bmp;
}

int present_open() {
    set_color_depth(8);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 320, 200, 0, 0) < 0) return 0;
    Canvas = create_bitmap(320, 200);
    Compose = create_bitmap(320, 200);
    if (!Canvas || !Compose) return 0;
    clear_to_color(Canvas, 0);
    Scale = 1;
    Left = Top = 0;
    set_mouse_range(0, 0, SCREEN_W - 1, SCREEN_H - 1);
    Open = 1;
    return 1;
}

void present(BITMAP *picture) {
    if (!Open) {
        if (screen) blit(picture, screen, 0, 0, 0, 0, 320, 200);
        return;
    }
    BITMAP *shown = picture;
    BITMAP *sprite = PointerSprite ? PointerSprite : Arrow;
    if (PointerShown && sprite) {
        blit(picture, Compose, 0, 0, 0, 0, 320, 200);
        draw_sprite(Compose, sprite, pointer_x() - 1, pointer_y() - 1);
        shown = Compose;
    }
    blit(shown, screen, 0, 0, 0, 0, 320, 200);
    LastShown = std::chrono::steady_clock::now();
}

void present_idle(BITMAP *picture) {
    if (Open && std::chrono::steady_clock::now() - LastShown >= Refresh) present(picture);
}

// Rounds a division towards minus infinity, so that the border left of
// or above the picture maps to negative pixels.
static int floor_div(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int pointer_x() {
    return floor_div(mouse_x - Left, Scale);
}

int pointer_y() {
    return floor_div(mouse_y - Top, Scale);
}

int pointer_b() {
    const int x = pointer_x(), y = pointer_y();
    return x >= 0 && x < 320 && y >= 0 && y < 200 ? mouse_b : 0;
}

void position_pointer(int x, int y) {
    position_mouse(Left + x * Scale, Top + y * Scale);
}

void set_pointer_sprite(BITMAP *sprite) {
    PointerSprite = sprite;
    if (!sprite) {
        if (Arrow) destroy_bitmap(Arrow);
        Arrow = make_arrow();
    }
}

void show_pointer() {
    PointerShown = 1;
}
