// The crossing check's way or furthest place over the view.
#include "editor/route.h"

#include "editor/undo.h"
#include "level/globals.h"

// Colours: the way's dots, the furthest place's frame.
static const int RouteColour = 250, StuckColour = 240;
// A dot every this many frames of the way.
static const int DotFrames = 4;

static std::vector<CrossingSpot> Route;
static CrossingSpot Furthest{0, 0};
static int Shown = 0;             // 0 nothing, 1 a way, 2 a furthest place
static unsigned long Changes = 0; // level_changes() when it was found

void show_route(const std::vector<CrossingSpot> &route)
{
    Route = route;
    Shown = 1;
    Changes = level_changes();
}

void show_furthest(CrossingSpot furthest)
{
    Route.clear();
    Furthest = furthest;
    Shown = 2;
    Changes = level_changes();
}

void clear_route()
{
    Route.clear();
    Shown = 0;
}

int route_shown()
{
    if (Shown && Changes != level_changes()) clear_route();
    return Shown;
}

void draw_route(BITMAP *frame)
{
    if (!route_shown() || !Player.Bitmap1) return;
    const long w = Player.Bitmap1->w, h = Player.Bitmap1->h;
    const long dx = -static_cast<long>(LevelData.xoff), dy = 10 - static_cast<long>(LevelData.yoff);
    set_clip_rect(frame, 0, 10, 319, 199);
    if (Shown == 1) {
        for (size_t i = 0; i < Route.size(); i += DotFrames) {
            const long x = Route[i].x + w / 2 + dx, y = Route[i].y + h / 2 + dy;
            rectfill(frame, x, y, x + 1, y + 1, RouteColour);
        }
    } else {
        const long x = Furthest.x + dx, y = Furthest.y + dy;
        rect(frame, x - 1, y - 1, x + w, y + h, StuckColour);
        // The place it could not pass: an arrow's head at the box's right.
        for (long k = 0; k < 4; k++)
            vline(frame, x + w + 2 + k, y + h / 2 - 3 + k, y + h / 2 + 3 - k, StuckColour);
    }
    set_clip_rect(frame, 0, 0, 319, 199);
}
