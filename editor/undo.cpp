// The undo stack: steps of actions with their records, pixels and values.
#include "editor/undo.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "editor/picture.h"
#include "editor/records.h"

// A rectangle of level pixels.
struct TRect {
    int x, y, w, h;
};

// The pixels of a rectangle of the picture (clipped to it) before and
// after an action.
struct TPatch {
    TRect r;
    std::vector<unsigned char> before, after;
};

// A record added to or removed from array `kind` at `index`.
struct TRecordChange {
    int kind;
    unsigned index;
    TItemPos record;
};

// One step: what one action, or one drag or held key of them, changed.
struct TUndoStep {
    UndoAction action;
    std::vector<TRecordChange> records; // Placed: the one added; Deleted: those removed, in order
    std::vector<TPatch> patches;        // in the order the action changed the picture
    int shown;                          // Deleted, MovedStart: StartShown before the rebuild
    unsigned start[2][2];               // MovedStart: the player start before and after
    unsigned size[2][2];                // Grown: Length and Height before and after
    char name[2][20];                   // Renamed: the name before and after
};

// Steps 0 .. Done - 1 are done; the ones after them can be redone.
static std::vector<TUndoStep> Steps;
static size_t Done = 0;
// 1 while the last step done still takes the deletions of a drag or the
// growth of a held key.
static int Open = 0;
// The placement being made: its rectangle's pixels before it was drawn.
static TPatch Placing;
// The first patch of the rebuild being made.
static size_t RebuildMark = 0;

// The "PS" box at the player start.
static TRect start_box()
{
    return {(int)Player.StartX, (int)Player.StartY, 16, 8};
}

// The box an object's image covers; empty for a record of no known kind.
static TRect object_box(int kind, const TItemPos &o)
{
    BITMAP *bmp = object_image(kind, o);
    if (!bmp) return {0, 0, 0, 0};
    return {o.x, o.y, bmp->w, bmp->h};
}

// The pixels of the picture inside r, clipped to it.
static TPatch take_pixels(TRect r)
{
    BITMAP *pic = LevelData.LevelBitmap;
    int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    int x1 = std::min(r.x + r.w, pic->w), y1 = std::min(r.y + r.h, pic->h);
    TPatch p{{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)}, {}, {}};
    // A box clipped away on either side holds no pixels at all.
    if (p.r.w == 0 || p.r.h == 0) p.r.w = p.r.h = 0;
    p.before.resize((size_t)p.r.w * p.r.h);
    for (int y = 0; y < p.r.h; y++)
        memcpy(&p.before[(size_t)y * p.r.w], pic->line[y0 + y] + x0, p.r.w);
    return p;
}

// Copies the patch's `after` pixels (1) or `before` pixels (0) back.
static void put_pixels(const TPatch &p, int after)
{
    const std::vector<unsigned char> &px = after ? p.after : p.before;
    for (int y = 0; y < p.r.h; y++)
        memcpy(LevelData.LevelBitmap->line[p.r.y + y] + p.r.x, &px[(size_t)y * p.r.w], p.r.w);
}

// The patch's pixels as they are now, as its `after` pixels.
static void take_after(TPatch &p)
{
    p.after = take_pixels(p.r).before;
}

// Starts a new step: the open one is closed and the undone ones dropped.
static TUndoStep &new_step(UndoAction action)
{
    Steps.resize(Done);
    Steps.push_back(TUndoStep{});
    Steps.back().action = action;
    Done = Steps.size();
    Open = 0;
    return Steps.back();
}

// The open step of `action` if there is one, else a new step.
static TUndoStep &gesture_step(UndoAction action)
{
    if (Open && Done > 0 && Done == Steps.size() && Steps[Done - 1].action == action)
        return Steps[Done - 1];
    TUndoStep &s = new_step(action);
    Open = 1;
    return s;
}

void reset_undo()
{
    Steps.clear();
    Done = 0;
    Open = 0;
    Placing = TPatch{};
}

int level_edited()
{
    return Done > 0;
}

void place_begin(int x, int y, int w, int h)
{
    Placing = take_pixels({x, y, w, h});
}

void place_done(int kind)
{
    TUndoStep &s = new_step(Placed);
    unsigned index = object_count(kind) - 1;
    s.records.push_back({kind, index, object_array(kind)[index]});
    take_after(Placing);
    s.patches.push_back(std::move(Placing));
}

void place_dropped()
{
    put_pixels(Placing, 0);
}

// Takes the before pixels of everything a rebuild may change: `changed`,
// and the marker's box while the marker is not shown yet; the first
// rebuild of a step keeps whether it was.
static void rebuild_begin(TUndoStep &s, int first, std::initializer_list<TRect> changed)
{
    RebuildMark = s.patches.size();
    if (first) s.shown = StartShown;
    if (!StartShown) s.patches.push_back(take_pixels(start_box()));
    for (const TRect &r : changed) s.patches.push_back(take_pixels(r));
}

void delete_begin(int kind, unsigned index)
{
    TUndoStep &s = gesture_step(Deleted);
    const TItemPos &o = object_array(kind)[index];
    s.records.push_back({kind, index, o});
    rebuild_begin(s, s.records.size() == 1, {object_box(kind, o)});
}

void start_begin(unsigned x, unsigned y)
{
    TUndoStep &s = new_step(MovedStart);
    s.start[0][0] = Player.StartX;
    s.start[0][1] = Player.StartY;
    s.start[1][0] = x;
    s.start[1][1] = y;
    rebuild_begin(s, 1, {start_box(), {(int)x, (int)y, 16, 8}});
}

void rebuild_done()
{
    TUndoStep &s = Steps[Done - 1];
    for (size_t i = RebuildMark; i < s.patches.size(); i++) take_after(s.patches[i]);
}

void grow_done(unsigned old_length, unsigned old_height)
{
    int open = Open && Done > 0 && Steps[Done - 1].action == Grown;
    TUndoStep &s = gesture_step(Grown);
    if (!open) {
        s.size[0][0] = old_length;
        s.size[0][1] = old_height;
    }
    s.size[1][0] = LevelData.Length;
    s.size[1][1] = LevelData.Height;
}

void rename_done(const char *old_name)
{
    TUndoStep &s = new_step(Renamed);
    memcpy(s.name[0], old_name, sizeof s.name[0]);
    memcpy(s.name[1], LevelData.Name, sizeof s.name[1]);
}

void end_gesture(UndoAction action)
{
    if (Open && Done > 0 && Steps[Done - 1].action == action) Open = 0;
}

// The records a delete step removed from array `kind`, each with its
// place in the array before the step, in array order.
static std::vector<std::pair<unsigned, TItemPos>> removed_records(const TUndoStep &s, int kind)
{
    std::vector<std::pair<unsigned, TItemPos>> out;
    for (const TRecordChange &c : s.records) {
        if (c.kind != kind) continue;
        unsigned at = c.index;
        auto it = out.begin();
        while (it != out.end() && it->first <= at) {
            at++;
            ++it;
        }
        out.insert(it, {at, c.record});
    }
    return out;
}

// Puts removed records back at their places, moving each record once.
static void insert_records(int kind, const std::vector<std::pair<unsigned, TItemPos>> &recs)
{
    if (recs.empty()) return;
    TItemPos *&pos = object_array(kind);
    unsigned &count = object_count(kind);
    unsigned src = count;
    count += recs.size();
    resize_array(pos, count);
    unsigned dst = count;
    for (size_t j = recs.size(); j-- > 0;) {
        unsigned at = recs[j].first, n = dst - at - 1;
        memmove(&pos[at + 1], &pos[src - n], n * sizeof(TItemPos));
        src -= n;
        dst = at;
        pos[at] = recs[j].second;
    }
}

// Removes the records at the given places, moving each record once.
static void remove_records(int kind, const std::vector<std::pair<unsigned, TItemPos>> &recs)
{
    if (recs.empty()) return;
    TItemPos *&pos = object_array(kind);
    unsigned &count = object_count(kind);
    unsigned dst = recs[0].first;
    for (size_t j = 0; j < recs.size(); j++) {
        unsigned from = recs[j].first + 1;
        unsigned to = j + 1 < recs.size() ? recs[j + 1].first : count;
        memmove(&pos[dst], &pos[from], (to - from) * sizeof(TItemPos));
        dst += to - from;
    }
    count -= recs.size();
    resize_array(pos, count);
}

// Sets the player start, both pairs.
static void set_start(const unsigned xy[2])
{
    Player.x = Player.StartX = xy[0];
    Player.y = Player.StartY = xy[1];
}

// Keeps the view within the level after its size went back.
static void keep_view_inside()
{
    unsigned max_x = LevelData.Length > 320 ? LevelData.Length - 320 : 0;
    unsigned max_y = LevelData.Height > 200 ? LevelData.Height - 200 : 0;
    LevelData.xoff = std::min(LevelData.xoff, max_x);
    LevelData.yoff = std::min(LevelData.yoff, max_y);
}

// Runs step s backwards (after = 0) or forwards (after = 1).
static int run_step(TUndoStep &s, int after)
{
    switch (s.action) {
    case Placed: {
        const TRecordChange &c = s.records[0];
        unsigned &count = object_count(c.kind);
        count = after ? count + 1 : count - 1;
        resize_array(object_array(c.kind), count);
        if (after) object_array(c.kind)[c.index] = c.record;
        break;
    }
    case Deleted:
        for (int kind = 0; kind < 3; kind++) {
            if (after)
                remove_records(kind, removed_records(s, kind));
            else
                insert_records(kind, removed_records(s, kind));
        }
        StartShown = after ? 1 : s.shown;
        break;
    case MovedStart:
        set_start(s.start[after]);
        StartShown = after ? 1 : s.shown;
        break;
    case Grown:
        if (!resize_picture(s.size[after][0], s.size[after][1])) return 0;
        keep_view_inside();
        break;
    case Renamed: memcpy(LevelData.Name, s.name[after], sizeof LevelData.Name); break;
    }
    if (after)
        for (const TPatch &p : s.patches) put_pixels(p, 1);
    else
        for (size_t i = s.patches.size(); i-- > 0;) put_pixels(s.patches[i], 0);
    return 1;
}

int undo_step()
{
    Open = 0;
    if (Done == 0 || !run_step(Steps[Done - 1], 0)) return 0;
    Done--;
    return 1;
}

int redo_step()
{
    Open = 0;
    if (Done == Steps.size() || !run_step(Steps[Done], 1)) return 0;
    Done++;
    return 1;
}
