// The level window and the status line of every play frame.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "level/globals.h"
#include "play/play.h"
#include "play/stats.h"
#include "shell/exits.h"
#include "shell/settings.h"

// The status row as last painted (rows 0-9 of the frame), and what it
// shows: it is painted again only when the name, the score, the health or
// the timer setting has changed, and copied into every frame.
static BITMAP *StatusRow = nullptr;
static char StatusName[sizeof LevelData.Name];
static unsigned long StatusScore;
static int StatusHealth;
static int StatusTimer;

// The clock's place at the status line's right end while the timer is
// shown: a blank and "mm:ss.hh". The rest of the line keeps left of it.
static const int ClockPlace = 9 * 8;

// Paints the status row anew when its text has changed: rows 0-8 colour 0
// with the name, score and health over them, the line on row 9. With the
// timer shown the text stays out of the clock's place: the name is cut
// short first, then the figures are clipped.
static void paint_status_row()
{
    if (StatusRow && StatusScore == Player.Score && StatusHealth == Player.Health &&
        StatusTimer == TimerSetting && memcmp(StatusName, LevelData.Name, sizeof StatusName) == 0)
        return;
    if (!StatusRow) StatusRow = create_bitmap(320, 10);
    if (!StatusRow) equit("Error creating bitmaps!");
    memcpy(StatusName, LevelData.Name, sizeof StatusName);
    StatusScore = Player.Score;
    StatusHealth = Player.Health;
    StatusTimer = TimerSetting;
    clear_to_color(StatusRow, 0);
    hline(StatusRow, 0, 9, 320, 100);
    char figures[64];
    snprintf(figures, sizeof figures, "  Score: %i  Health: %i", static_cast<int>(Player.Score),
             Player.Health);
    const int room = (TimerSetting ? 320 - ClockPlace : 320) / 8;
    const int name = static_cast<int>(strnlen(LevelData.Name, sizeof LevelData.Name));
    const int kept = std::max(0, std::min(name, room - static_cast<int>(strlen(figures))));
    set_clip_rect(StatusRow, 0, 0, room * 8 - 1, 9);
    textprintf_ex(StatusRow, font, 0, 0, 100, 0, "%.*s%s", kept, LevelData.Name, figures);
    set_clip_rect(StatusRow, 0, 0, 319, 9);
}

// Copies a row of w bytes in pieces of 32, which the compiler keeps in
// vector registers (a copy of a size known to it becomes a slow string
// instruction on some processors).
static void copy_row(unsigned char *__restrict d, const unsigned char *__restrict s, unsigned w)
{
    unsigned x = 0;
    for (; x + 32 <= w; x += 32) memcpy(d + x, s + x, 32);
    for (; x < w; x++) d[x] = s[x];
}

// Asks for the cache lines of a row of w bytes ahead of their copy.
static void prefetch_row(const unsigned char *s, unsigned w)
{
    for (unsigned x = 0; x < w; x += 64) __builtin_prefetch(s + x);
    __builtin_prefetch(s + w - 1);
}

// Copies w x h pixels of src at (sx, sy) to Vir1 at (0, dy), a row at a
// time, clipped to both bitmaps as blit clips. A wide level's rows lie
// pages apart, where the processor's own prefetching does not follow, and
// between frames other programs push them out of the caches: each row is
// asked for some rows ahead, so that the misses wait together rather than
// one after another.
static void copy_rows(const BITMAP *src, unsigned sx, unsigned sy, int dy, unsigned w, unsigned h)
{
    if (sx >= (unsigned)src->w || sy >= (unsigned)src->h) return;
    w = std::min({w, src->w - sx, (unsigned)Vir1->w});
    h = std::min({h, src->h - sy, (unsigned)(Vir1->h - dy)});
    const unsigned ahead = 8;
    for (unsigned r = 0; r < h && r < ahead; r++) prefetch_row(src->line[sy + r] + sx, w);
    for (unsigned r = 0; r < h; r++) {
        if (r + ahead < h) prefetch_row(src->line[sy + r + ahead] + sx, w);
        copy_row(Vir1->line[dy + r], src->line[sy + r] + sx, w);
    }
}

// Writes the level's game time at the status line's right end, in the
// clock's place, which the status row leaves clear: it changes every
// frame, the row's text seldom.
static void draw_timer()
{
    textout_right_ex(Vir1, font, game_time(LevelFrames).text, 320, 0, 100, 0);
}

// Copies the level picture in view into Vir1 and the status row above it,
// and writes the time there when the settings ask for it.
int update_level()
{
    copy_rows(LevelData.LevelBitmap, LevelData.xoff, LevelData.yoff, 10, 320, 190);
    paint_status_row();
    copy_rows(StatusRow, 0, 0, 0, 320, 10);
    if (TimerSetting) draw_timer();
    return 0;
}

void reset_view()
{
    if (StatusRow) destroy_bitmap(StatusRow);
    StatusRow = nullptr;
}
