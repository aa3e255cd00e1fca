// The undo stack: steps of actions with their records, pixels and values.
#include "editor/undo.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "editor/picture.h"
#include "editor/records.h"
#include "editor/repaint.h"

// The pixels of a rectangle of the picture (clipped to it) before and
// after an action.
struct TPatch {
    TRect r;
    std::vector<unsigned char> before, after;
};

// A record added to, changed in or removed from array `kind` at `index`.
struct TRecordChange {
    int kind;
    unsigned index;
    TItemPos record; // the one added or removed; Moved: the record before
    TItemPos after;  // Moved: the record after
};

// One step: what one action, or one drag or held key of them, changed.
struct TUndoStep {
    UndoAction action;
    // Placed, Pasted: those added, in order; Deleted: those removed, in
    // order; Removed: those removed, each kind in array order with its
    // place before the step; Moved: those changed
    std::vector<TRecordChange> records;
    std::vector<TPatch> patches; // in the order the action changed the picture
    std::vector<TRect> tiles;    // Moved, Pasted, Removed: the picture's tiles repainted
    int shown;                   // Deleted, MovedStart: StartShown before the rebuild
    unsigned start[2][2];        // MovedStart: the player start before and after
    unsigned size[2][2];         // Grown, Moved, Pasted: Length and Height before and after
    char name[2][20];            // Renamed: the name before and after
    int renamed;                 // Grown: the name changed with the size (the page)
    TLevelState level[2];        // Replaced: the level before and after
};

// Steps 0 .. Done - 1 are done; the ones after them can be redone.
static std::vector<TUndoStep> Steps;
static size_t Done = 0;
// 1 while the last step done still takes the deletions of a drag or the
// growth of a held key.
static int Open = 0;
// Counts the changes of the level: every step done, added to, undone or redone.
static unsigned long Changes = 0;
// The placement being made: its rectangle's pixels before it was drawn.
static TPatch Placing;
// The first patch of the rebuild being made.
static size_t RebuildMark = 0;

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
    Changes++;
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
    if (Open && Done > 0 && Done == Steps.size() && Steps[Done - 1].action == action) {
        Changes++;
        return Steps[Done - 1];
    }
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

unsigned long level_changes()
{
    return Changes;
}

void place_begin(int x, int y, int w, int h)
{
    Placing = take_pixels({x, y, w, h});
}

void place_done(int kind)
{
    TUndoStep &s = new_step(Placed);
    unsigned index = object_count(kind) - 1;
    s.records.push_back({kind, index, object_array(kind)[index], {}});
    take_after(Placing);
    s.patches.push_back(std::move(Placing));
}

void place_joined(int kind)
{
    Changes++;
    TUndoStep &s = Steps[Done - 1];
    unsigned index = object_count(kind) - 1;
    s.records.push_back({kind, index, object_array(kind)[index], {}});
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
    if (!StartShown) s.patches.push_back(take_pixels(start_rect()));
    for (const TRect &r : changed) s.patches.push_back(take_pixels(r));
}

void delete_begin(int kind, unsigned index)
{
    TUndoStep &s = gesture_step(Deleted);
    const TItemPos &o = object_array(kind)[index];
    s.records.push_back({kind, index, o, {}});
    rebuild_begin(s, s.records.size() == 1, {object_rect(kind, o)});
}

void start_begin(unsigned x, unsigned y)
{
    TUndoStep &s = new_step(MovedStart);
    s.start[0][0] = Player.StartX;
    s.start[0][1] = Player.StartY;
    s.start[1][0] = x;
    s.start[1][1] = y;
    rebuild_begin(s, 1, {start_rect(), {(int)x, (int)y, 16, 8}});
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

void properties_done(unsigned old_length, unsigned old_height, const char *old_name)
{
    TUndoStep &s = new_step(Grown);
    s.size[0][0] = old_length;
    s.size[0][1] = old_height;
    s.size[1][0] = LevelData.Length;
    s.size[1][1] = LevelData.Height;
    s.renamed = memcmp(old_name, LevelData.Name, sizeof s.name[0]) != 0;
    memcpy(s.name[0], old_name, sizeof s.name[0]);
    memcpy(s.name[1], LevelData.Name, sizeof s.name[1]);
}

void rename_done(const char *old_name)
{
    TUndoStep &s = new_step(Renamed);
    memcpy(s.name[0], old_name, sizeof s.name[0]);
    memcpy(s.name[1], LevelData.Name, sizeof s.name[1]);
}

void bulk_begin(UndoAction action, unsigned old_length, unsigned old_height)
{
    TUndoStep &s = new_step(action);
    s.size[0][0] = old_length;
    s.size[0][1] = old_height;
}

void bulk_record(int kind, unsigned index, const TItemPos &record, const TItemPos &after)
{
    Steps[Done - 1].records.push_back({kind, index, record, after});
}

void bulk_done(const std::vector<TRect> &changed)
{
    TUndoStep &s = Steps[Done - 1];
    s.size[1][0] = LevelData.Length;
    s.size[1][1] = LevelData.Height;
    s.tiles = touched_tiles(changed);
    repaint_tiles(s.tiles);
}

TLevelState level_state()
{
    TLevelState l;
    l.Length = LevelData.Length;
    l.Height = LevelData.Height;
    memcpy(l.Name, LevelData.Name, sizeof l.Name);
    l.ident = LevelData.ident;
    l.StartX = Player.StartX;
    l.StartY = Player.StartY;
    l.shown = StartShown;
    for (int kind = 0; kind < 3; kind++)
        l.records[kind].assign(object_array(kind), object_array(kind) + object_count(kind));
    l.checkpoints = Checkpoints;
    return l;
}

void put_level_state(const TLevelState &l)
{
    LevelData.Length = l.Length;
    LevelData.Height = l.Height;
    memcpy(LevelData.Name, l.Name, sizeof l.Name);
    LevelData.ident = l.ident;
    Player.x = Player.StartX = l.StartX;
    Player.y = Player.StartY = l.StartY;
    StartShown = l.shown;
    for (int kind = 0; kind < 3; kind++) {
        object_count(kind) = l.records[kind].size();
        resize_array(object_array(kind), object_count(kind));
        std::copy(l.records[kind].begin(), l.records[kind].end(), object_array(kind));
    }
    Checkpoints = l.checkpoints;
}

// Makes the picture the one of the level as it stands now, whole; returns
// 0 when a picture of its size cannot be had.
static int picture_anew()
{
    const unsigned length = LevelData.Length, height = LevelData.Height;
    LevelData.Length = LevelData.LevelBitmap->w;
    LevelData.Height = LevelData.LevelBitmap->h;
    if (!resize_picture(length, height)) return 0;
    redraw_area(0, 0, length, height);
    return 1;
}

int replace_done(const TLevelState &before)
{
    TLevelState after = level_state();
    after.shown = 1;
    StartShown = 1;
    if (!picture_anew()) {
        put_level_state(before);
        return 0;
    }
    TUndoStep &s = new_step(Replaced);
    s.level[0] = before;
    s.level[1] = std::move(after);
    return 1;
}

void end_gesture(UndoAction action)
{
    if (Open && Done > 0 && Steps[Done - 1].action == action) Open = 0;
}

// The records a delete step removed from array `kind`, each with its
// place in the array before the step, in array order.
static std::vector<TPlacedRecord> removed_records(const TUndoStep &s, int kind)
{
    std::vector<TPlacedRecord> out;
    for (const TRecordChange &c : s.records) {
        if (c.kind != kind) continue;
        unsigned at = c.index;
        auto it = out.begin();
        while (it != out.end() && it->index <= at) {
            at++;
            ++it;
        }
        out.insert(it, {at, c.record});
    }
    return out;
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

// Makes the level picture the size step s had before (after = 0) or after
// (after = 1) it; returns 0 when it cannot.
static int step_size(const TUndoStep &s, int after)
{
    if (LevelData.Length == s.size[after][0] && LevelData.Height == s.size[after][1]) return 1;
    if (!resize_picture(s.size[after][0], s.size[after][1])) return 0;
    keep_view_inside();
    return 1;
}

// Takes the records a step added back out (after = 0) or puts them in
// again (after = 1), each kind at its array's end.
static void run_added(const TUndoStep &s, int after)
{
    unsigned added[3] = {0, 0, 0};
    for (const TRecordChange &c : s.records) added[c.kind]++;
    for (int kind = 0; kind < 3; kind++) {
        if (!added[kind]) continue;
        unsigned &count = object_count(kind);
        count = after ? count + added[kind] : count - added[kind];
        resize_array(object_array(kind), count);
    }
    if (after)
        for (const TRecordChange &c : s.records) object_array(c.kind)[c.index] = c.record;
}

// Puts the records a Removed step took out back (after = 0), or takes them
// out again (after = 1).
static void run_removed(const TUndoStep &s, int after)
{
    for (int kind = 0; kind < 3; kind++) {
        std::vector<TPlacedRecord> recs;
        for (const TRecordChange &c : s.records)
            if (c.kind == kind) recs.push_back({c.index, c.record});
        if (after)
            remove_records(kind, recs);
        else
            insert_records(kind, recs);
    }
}

// Runs the records and values of step s backwards (after = 0) or forwards
// (after = 1); returns 0 when the picture cannot take the size it needs.
static int run_records(TUndoStep &s, int after)
{
    switch (s.action) {
    case Placed: run_added(s, after); break;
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
        if (!step_size(s, after)) return 0;
        if (s.renamed) memcpy(LevelData.Name, s.name[after], sizeof LevelData.Name);
        break;
    case Renamed: memcpy(LevelData.Name, s.name[after], sizeof LevelData.Name); break;
    case Moved:
    case Pasted:
        // Growing comes before the records, shrinking after them, as the
        // picture's new strips show what the records draw there.
        if (after && !step_size(s, 1)) return 0;
        if (s.action == Pasted)
            run_added(s, after);
        else
            for (const TRecordChange &c : s.records)
                object_array(c.kind)[c.index] = after ? c.after : c.record;
        if (!after) step_size(s, 0);
        break;
    case Removed: run_removed(s, after); break;
    case Replaced: {
        TLevelState before = level_state();
        put_level_state(s.level[after]);
        if (!picture_anew()) {
            put_level_state(before);
            return 0;
        }
        keep_view_inside();
        break;
    }
    }
    return 1;
}

// Runs step s backwards (after = 0) or forwards (after = 1): its records
// and values, then its pixels.
static int run_step(TUndoStep &s, int after)
{
    Changes++;
    if (!after)
        for (size_t i = s.patches.size(); i-- > 0;) put_pixels(s.patches[i], 0);
    if (!run_records(s, after)) {
        if (!after)
            for (const TPatch &p : s.patches) put_pixels(p, 1);
        return 0;
    }
    if (after)
        for (const TPatch &p : s.patches) put_pixels(p, 1);
    repaint_tiles(s.tiles);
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
