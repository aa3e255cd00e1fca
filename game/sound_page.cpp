// The Sound page: the two volumes, changed, applied and written back.
#include "game/sound_page.h"

#include <cstdio>

#include "game/menukeys.h"
#include "game/overlay.h"
#include "game/volume.h"
#include "shell/settings.h"

enum { MusicRow, EffectsRow, BackRow, RowCount };

static const int VolumeStep = 10;

// The focused row, and whether the last change could not be written.
static int Focus = 0;
static int NotSaved = 0;

void open_sound_page()
{
    Focus = 0;
    NotSaved = 0;
}

// Moves the focused volume by one step up or down, within 0..100, gives it
// to the sound and writes it.
static void change_volume(int by)
{
    int &volume = Focus == MusicRow ? MusicVolumeSetting : EffectsVolumeSetting;
    const int to = volume + by * VolumeStep;
    volume = to < 0 ? 0 : to > 100 ? 100 : to;
    apply_volumes();
    NotSaved = !save_settings();
}

int sound_page_input()
{
    const int command = menu_command(0);
    move_row(command, RowCount, &Focus);
    switch (command) {
    case MenuLeft:
        if (Focus != BackRow) change_volume(-1);
        break;
    case MenuRight:
        if (Focus != BackRow) change_volume(1);
        break;
    case MenuBack: return 1;
    case MenuChoose: return Focus == BackRow;
    }
    return 0;
}

// The page's box and rows.
static const int Top = 56, FirstRow = 82, RowStep = 16;
static const int MarkX = 40, NameX = 50, BarX = 122, BarW = 100, NumberX = 230;

void draw_sound_page(BITMAP *picture)
{
    draw_box(picture, 32, Top, 287, 163);
    textout_centre_ex(picture, font, "Sound", 160, Top + 8, TitleColour, -1);
    const char *names[] = {"Music", "Effects", "Back"};
    const int volumes[] = {MusicVolumeSetting, EffectsVolumeSetting};
    for (int row = 0; row < RowCount; row++) {
        const int y = FirstRow + row * RowStep;
        const int colour = draw_menu_row(picture, MarkX, NameX, y, names[row], row == Focus);
        if (row == BackRow) continue;
        rectfill(picture, BarX, y, BarX + BarW - 1, y + 7, DimColour);
        if (volumes[row]) rectfill(picture, BarX, y, BarX + volumes[row] - 1, y + 7, colour);
        char number[8];
        snprintf(number, sizeof number, "%d", volumes[row]);
        textout_ex(picture, font, number, NumberX, y, colour, -1);
    }
    const char *note = NotSaved        ? "Not saved: kept for this run only"
                       : sound_muted() ? "Muted: m in play turns it on"
                                       : "";
    textout_centre_ex(picture, font, note, 160, 146, TextColour, -1);
}
