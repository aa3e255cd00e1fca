// The level window and the status line of every play frame.
#include <cstring>

#include "level/globals.h"
#include "play/play.h"
#include "shell/exits.h"

// The status row as last painted (rows 0-9 of the frame), and what it
// shows: it is painted again only when the name, the score or the health
// has changed, and copied into every frame.
static BITMAP *StatusRow = nullptr;
static char StatusName[sizeof LevelData.Name];
static unsigned long StatusScore;
static int StatusHealth;

// Paints the status row anew when its text has changed: rows 0-8 colour 0
// with the name, score and health over them, the line on row 9.
static void paint_status_row()
{
    if (StatusRow && StatusScore == Player.Score && StatusHealth == Player.Health &&
        memcmp(StatusName, LevelData.Name, sizeof StatusName) == 0)
        return;
    if (!StatusRow) StatusRow = create_bitmap(320, 10);
    if (!StatusRow) equit("Error creating bitmaps!");
    memcpy(StatusName, LevelData.Name, sizeof StatusName);
    StatusScore = Player.Score;
    StatusHealth = Player.Health;
    clear_to_color(StatusRow, 0);
    hline(StatusRow, 0, 9, 320, 100);
    textprintf_ex(StatusRow, font, 0, 0, 100, 0, "%s  Score: %i  Health: %i", LevelData.Name,
                  static_cast<int>(Player.Score), Player.Health);
}

// Copies the level picture in view into Vir1 and the status row above it.
int update_level()
{
    blit(LevelData.LevelBitmap, Vir1, LevelData.xoff, LevelData.yoff, 0, 10, 320, 190);
    paint_status_row();
    blit(StatusRow, Vir1, 0, 0, 0, 0, 320, 10);
    return 0;
}
