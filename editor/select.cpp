// The selection, its drags, and its moves, copies, pastes and removals.
#include "editor/select.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <vector>

#include "editor/picture.h"
#include "editor/pointer.h"
#include "editor/records.h"
#include "editor/state.h"
#include "editor/undo.h"
#include "editor/view.h"
#include "level/globals.h"
#include "shell/present.h"

// The largest coordinate and count the level file holds.
static const long MaxCoord = 65535;
static const unsigned MaxObjects = 65535;
// The colours of a selected object's frame (its dots white and near black
// in turn, seen on any ground) and of the box being dragged.
static const int FrameLight = 255, FrameDark = 251;
static const int BoxColour = 250;

// The selected records of each section, by index, ascending.
static std::vector<unsigned> Selected[3];

// What was copied: each record with its section, in the picture's order,
// and the box around them all.
struct TCopied {
    int kind;
    TItemPos record;
};
static std::vector<TCopied> Copied;

// The box around a set of objects, right and bottom edges excluded.
struct TBounds {
    long left = LONG_MAX, top = LONG_MAX, right = LONG_MIN, bottom = LONG_MIN;
    void add(const TRect &r)
    {
        left = std::min(left, (long)r.x);
        top = std::min(top, (long)r.y);
        right = std::max(right, (long)r.x + r.w);
        bottom = std::max(bottom, (long)r.y + r.h);
    }
};
static TBounds CopiedBounds;

// The drag under way: none, a box, or a move of the selection.
enum { NoDrag, BoxDrag, MoveDrag };
static int Drag = NoDrag;
// Where the drag began and where the pointer is now, in level pixels.
static long AnchorX, AnchorY, DragX, DragY;
// A move drag: the object it took hold of, and the selection's box.
static TItemPos Grabbed;
static TBounds DragBounds;

// The level pixel under the pointer's tip (Q).
static long pointer_level_x()
{
    return (long)pointer_x() + LevelData.xoff;
}

static long pointer_level_y()
{
    return (long)pointer_y() - 10 + LevelData.yoff;
}

void clear_selection()
{
    for (std::vector<unsigned> &s : Selected) s.clear();
    Drag = NoDrag;
}

void select_tool(int on)
{
    Selecting = on;
    if (on) Delete = 0;
    if (!on) clear_selection();
    restore_pointer_sprite();
}

unsigned selection_size()
{
    return Selected[0].size() + Selected[1].size() + Selected[2].size();
}

// The box around the selection.
static TBounds selection_bounds()
{
    TBounds b;
    for (int kind = 0; kind < 3; kind++)
        for (unsigned i : Selected[kind]) b.add(object_rect(kind, object_array(kind)[i]));
    return b;
}

// Puts the indices of `add` into `into`, keeping it ascending and each once.
static void merge_indices(std::vector<unsigned> &into, const std::vector<unsigned> &add)
{
    std::vector<unsigned> all;
    all.reserve(into.size() + add.size());
    std::set_union(into.begin(), into.end(), add.begin(), add.end(), std::back_inserter(all));
    into.swap(all);
}

void select_box(long x0, long y0, long x1, long y1, int add)
{
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    for (int kind = 0; kind < 3; kind++) {
        std::vector<unsigned> inside;
        const TItemPos *pos = object_array(kind);
        for (unsigned i = 0; i < object_count(kind); i++) {
            const TRect r = object_rect(kind, pos[i]);
            if (r.w > 0 && r.x >= x0 && r.y >= y0 && (long)r.x + r.w - 1 <= x1 &&
                (long)r.y + r.h - 1 <= y1)
                inside.push_back(i);
        }
        if (add)
            merge_indices(Selected[kind], inside);
        else
            Selected[kind].swap(inside);
    }
}

void select_all()
{
    select_box(LONG_MIN / 2, LONG_MIN / 2, LONG_MAX / 2, LONG_MAX / 2, 0);
}

// Selects the object under level pixel (x, y), in place of the selection
// or added to it; nothing there empties the selection (unless added to).
static void select_at(long x, long y, int add)
{
    int kind;
    unsigned index;
    if (!add) clear_selection();
    if (object_at(x, y, &kind, &index)) merge_indices(Selected[kind], {index});
}

// Finds the selected object drawn topmost at level pixel (x, y); returns 1
// with its record, or 0.
static int selected_at(long x, long y, TItemPos *found)
{
    for (int kind = 2; kind >= 0; kind--)
        for (size_t j = Selected[kind].size(); j-- > 0;) {
            const TItemPos &o = object_array(kind)[Selected[kind][j]];
            const TRect r = object_rect(kind, o);
            if (x >= r.x && x < (long)r.x + r.w && y >= r.y && y < (long)r.y + r.h) {
                *found = o;
                return 1;
            }
        }
    return 0;
}

// A move's (dx, dy) within what the level file holds: no object left of
// or above 0, none right of or below 65535 (an object already beyond stays
// where it is in that direction).
static void keep_in_file(const TBounds &b, long &dx, long &dy)
{
    long min_dx = b.left >= 0 ? -b.left : 0, max_dx = b.right <= MaxCoord ? MaxCoord - b.right : 0;
    long min_dy = b.top >= 0 ? -b.top : 0, max_dy = b.bottom <= MaxCoord ? MaxCoord - b.bottom : 0;
    dx = std::max(min_dx, std::min(dx, std::max(min_dx, max_dx)));
    dy = std::max(min_dy, std::min(dy, std::max(min_dy, max_dy)));
}

// Grows the level so that the view reaches objects out to `right` and
// `bottom` (excluded), as Ctrl+arrow growth would; returns 0 when the
// picture cannot grow.
static int grow_to_hold(long right, long bottom)
{
    unsigned length = std::max<long>(LevelData.Length, std::min(right, MaxCoord));
    unsigned height = std::max<long>(LevelData.Height, std::min(bottom + 10, MaxCoord));
    if (length == LevelData.Length && height == LevelData.Height) return 1;
    return resize_picture(length, height);
}

// A coordinate moved by d, within what the level file holds.
static int32_t moved(int32_t v, long d)
{
    return std::clamp((long)v + d, 0L, MaxCoord);
}

// The record moved by (dx, dy), an enemy's stops with it.
static TItemPos moved_record(int kind, TItemPos o, long dx, long dy)
{
    o.x += dx;
    o.y += dy;
    if (kind == 1) {
        o.Stop1x = moved(o.Stop1x, dx);
        o.Stop1y = moved(o.Stop1y, dy);
        o.Stop2x = moved(o.Stop2x, dx);
        o.Stop2y = moved(o.Stop2y, dy);
    }
    return o;
}

SelectResult move_selection(long dx, long dy)
{
    if (selection_size() == 0) return SelectEmpty;
    const TBounds b = selection_bounds();
    keep_in_file(b, dx, dy);
    if (dx == 0 && dy == 0) return SelectDone;
    const unsigned old_length = LevelData.Length, old_height = LevelData.Height;
    if (!grow_to_hold(b.right + dx, b.bottom + dy)) return SelectNoMemory;
    bulk_begin(Moved, old_length, old_height);
    std::vector<TRect> changed;
    changed.reserve(2 * selection_size());
    for (int kind = 0; kind < 3; kind++) {
        TItemPos *pos = object_array(kind);
        for (unsigned i : Selected[kind]) {
            const TItemPos before = pos[i];
            pos[i] = moved_record(kind, before, dx, dy);
            changed.push_back(object_rect(kind, before));
            changed.push_back(object_rect(kind, pos[i]));
            bulk_record(kind, i, before, pos[i]);
        }
    }
    bulk_done(changed);
    view_copy();
    return SelectDone;
}

SelectResult copy_selection()
{
    if (selection_size() == 0) return SelectEmpty;
    Copied.clear();
    Copied.reserve(selection_size());
    for (int kind = 0; kind < 3; kind++)
        for (unsigned i : Selected[kind]) Copied.push_back({kind, object_array(kind)[i]});
    CopiedBounds = selection_bounds();
    return SelectDone;
}

SelectResult delete_selection()
{
    if (selection_size() == 0) return SelectEmpty;
    bulk_begin(Removed, LevelData.Length, LevelData.Height);
    std::vector<TRect> changed;
    changed.reserve(selection_size());
    for (int kind = 0; kind < 3; kind++) {
        std::vector<TPlacedRecord> taken;
        taken.reserve(Selected[kind].size());
        for (unsigned i : Selected[kind]) {
            const TItemPos &o = object_array(kind)[i];
            taken.push_back({i, o});
            changed.push_back(object_rect(kind, o));
            bulk_record(kind, i, o, {});
        }
        remove_records(kind, taken);
    }
    clear_selection();
    bulk_done(changed);
    view_copy();
    return SelectDone;
}

SelectResult cut_selection()
{
    SelectResult r = copy_selection();
    return r == SelectDone ? delete_selection() : r;
}

SelectResult paste_objects()
{
    if (Copied.empty()) return SelectEmpty;
    unsigned adding[3] = {0, 0, 0};
    for (const TCopied &c : Copied) adding[c.kind]++;
    for (int kind = 0; kind < 3; kind++)
        if (object_count(kind) + adding[kind] > MaxObjects) return SelectFull;
    long dx = place_x() - CopiedBounds.left, dy = place_y() - CopiedBounds.top;
    keep_in_file(CopiedBounds, dx, dy);
    const unsigned old_length = LevelData.Length, old_height = LevelData.Height;
    if (!grow_to_hold(CopiedBounds.right + dx, CopiedBounds.bottom + dy)) return SelectNoMemory;
    bulk_begin(Pasted, old_length, old_height);
    clear_selection();
    for (int kind = 0; kind < 3; kind++)
        resize_array(object_array(kind), object_count(kind) + adding[kind]);
    std::vector<TRect> changed;
    changed.reserve(Copied.size());
    for (const TCopied &c : Copied) {
        unsigned &count = object_count(c.kind);
        TItemPos &o = object_array(c.kind)[count];
        o = moved_record(c.kind, c.record, dx, dy);
        changed.push_back(object_rect(c.kind, o));
        bulk_record(c.kind, count, o, {});
        Selected[c.kind].push_back(count++);
    }
    bulk_done(changed);
    select_tool(1);
    view_copy();
    return SelectDone;
}

// The move a move drag makes now: the pointer's way since the press,
// snapped so that the object taken hold of lands on the grid while it is
// on, within what the level file holds.
static void drag_move(long &dx, long &dy)
{
    dx = DragX - AnchorX;
    dy = DragY - AnchorY;
    if (Grid) {
        auto on_grid = [](long v) { return v >= 0 ? v - v % 16 : 0; };
        dx = on_grid(Grabbed.x + dx) - Grabbed.x;
        dy = on_grid(Grabbed.y + dy) - Grabbed.y;
    }
    keep_in_file(DragBounds, dx, dy);
}

// Ends the drag at the button's release: a box selects what lies inside
// it (a click, what lies under it), a move moves the selection.
static void end_drag()
{
    const int add = key_shifts & KB_SHIFT_FLAG;
    const int drag = Drag;
    Drag = NoDrag;
    if (drag == MoveDrag) {
        long dx, dy;
        drag_move(dx, dy);
        move_selection(dx, dy);
    } else if (std::abs(DragX - AnchorX) < 2 && std::abs(DragY - AnchorY) < 2) {
        select_at(AnchorX, AnchorY, add);
    } else {
        select_box(AnchorX, AnchorY, DragX, DragY, add);
    }
}

void select_pass()
{
    if (Drag == NoDrag) {
        if (pointer_b() != 1 || draw != 1) return;
        AnchorX = DragX = pointer_level_x();
        AnchorY = DragY = pointer_level_y();
        Drag = selected_at(AnchorX, AnchorY, &Grabbed) ? MoveDrag : BoxDrag;
        if (Drag == MoveDrag) DragBounds = selection_bounds();
        return;
    }
    DragX = pointer_level_x();
    DragY = pointer_level_y();
    if (!(mouse_b & 1)) end_drag();
}

// A dotted rectangle from frame pixel (x0, y0) to (x1, y1): every second
// pixel in `colour`, on the level pixels whose coordinates add up to an
// even number (so that the dots stay in place while the view scrolls), and
// the others in `between`, or left as they are for -1.
static void dotted_rect(BITMAP *frame, long x0, long y0, long x1, long y1, int colour, int between)
{
    const long phase = LevelData.xoff + LevelData.yoff + 10;
    auto dot = [&](long x, long y) {
        const int c = ((x + y + phase) & 1) == 0 ? colour : between;
        if (c >= 0) putpixel(frame, x, y, c);
    };
    for (long x = std::max(x0, -1L); x <= std::min(x1, 320L); x++) {
        dot(x, y0);
        dot(x, y1);
    }
    for (long y = std::max(y0, 9L); y <= std::min(y1, 200L); y++) {
        dot(x0, y);
        dot(x1, y);
    }
}

void draw_selection(BITMAP *frame)
{
    set_clip_rect(frame, 0, 10, 319, 199);
    long dx = 0, dy = 0;
    if (Drag == MoveDrag) drag_move(dx, dy);
    const long left = (long)LevelData.xoff - dx, top = (long)LevelData.yoff - dy;
    for (int kind = 0; kind < 3; kind++)
        for (unsigned i : Selected[kind]) {
            const TItemPos &o = object_array(kind)[i];
            const TRect r = object_rect(kind, o);
            if ((long)r.x + r.w < left || r.x > left + 320 || (long)r.y + r.h < top ||
                r.y > top + 190)
                continue;
            long sx = r.x - left, sy = r.y - top + 10;
            if (Drag == MoveDrag) {
                BITMAP *bmp = object_image(kind, o);
                masked_blit(bmp, frame, 0, 0, sx, sy, bmp->w, bmp->h);
            }
            dotted_rect(frame, sx - 1, sy - 1, sx + r.w, sy + r.h, FrameLight, FrameDark);
        }
    if (Drag == BoxDrag) {
        long sx0 = AnchorX - LevelData.xoff, sy0 = AnchorY - LevelData.yoff + 10;
        long sx1 = DragX - LevelData.xoff, sy1 = DragY - LevelData.yoff + 10;
        dotted_rect(frame, std::min(sx0, sx1), std::min(sy0, sy1), std::max(sx0, sx1),
                    std::max(sy0, sy1), BoxColour, -1);
    }
    set_clip_rect(frame, 0, 0, frame->w - 1, frame->h - 1);
}

void reset_select()
{
    for (auto &s : Selected) s.clear();
    Copied.clear();
    CopiedBounds = TBounds{};
    Drag = NoDrag;
    AnchorX = AnchorY = DragX = DragY = 0;
    Grabbed = TItemPos{};
    DragBounds = TBounds{};
}
