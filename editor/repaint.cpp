// Tiles of the level picture drawn anew from the records.
#include "editor/repaint.h"

#include <allegro.h>

#include <algorithm>
#include <utility>

#include "editor/picture.h"
#include "level/globals.h"
#include "level/masked.h"

// The tile columns and rows [x0, x1) x [y0, y1) that a rectangle of level
// pixels reaches into, within the picture; empty when it lies outside.
struct TTileSpan {
    long x0, y0, x1, y1;
};

static TTileSpan tile_span(const TRect &r)
{
    const BITMAP *pic = LevelData.LevelBitmap;
    long left = std::max<long>(r.x, 0), top = std::max<long>(r.y, 0);
    long right = std::min<long>((long)r.x + r.w, pic->w);
    long bottom = std::min<long>((long)r.y + r.h, pic->h);
    if (right <= left || bottom <= top) return {0, 0, 0, 0};
    return {left / TileSide, top / TileSide, (right - 1) / TileSide + 1,
            (bottom - 1) / TileSide + 1};
}

// A grid of one int for each tile of a span of tile columns and rows.
struct TTileGrid {
    TTileSpan span;
    std::vector<int> cells;

    explicit TTileGrid(TTileSpan s, int value)
        : span(s), cells((size_t)(s.x1 - s.x0) * (s.y1 - s.y0), value)
    {
    }
    int &at(long tx, long ty)
    {
        return cells[(size_t)(ty - span.y0) * (span.x1 - span.x0) + tx - span.x0];
    }
};

// The span that holds all the given spans.
template <typename Spans> static TTileSpan joined_span(const Spans &spans)
{
    TTileSpan all{0, 0, 0, 0};
    bool first = true;
    for (const TTileSpan &s : spans) {
        if (s.x1 <= s.x0) continue;
        if (first) all = s;
        all = {std::min(all.x0, s.x0), std::min(all.y0, s.y0), std::max(all.x1, s.x1),
               std::max(all.y1, s.y1)};
        first = false;
    }
    return all;
}

std::vector<TRect> touched_tiles(const std::vector<TRect> &rects)
{
    std::vector<TTileSpan> spans;
    spans.reserve(rects.size());
    for (const TRect &r : rects) spans.push_back(tile_span(r));
    TTileGrid marked(joined_span(spans), 0);
    for (const TTileSpan &s : spans)
        for (long ty = s.y0; ty < s.y1; ty++)
            for (long tx = s.x0; tx < s.x1; tx++) marked.at(tx, ty) = 1;
    const BITMAP *pic = LevelData.LevelBitmap;
    std::vector<TRect> tiles;
    const TTileSpan &all = marked.span;
    for (long ty = all.y0; ty < all.y1; ty++)
        for (long tx = all.x0; tx < all.x1; tx++) {
            if (!marked.at(tx, ty)) continue;
            int x = tx * TileSide, y = ty * TileSide;
            tiles.push_back({x, y, std::min(TileSide, pic->w - x), std::min(TileSide, pic->h - y)});
        }
    return tiles;
}

// An object of some section, as the tiles list them.
struct TTileObject {
    int kind;
    unsigned index;
};

void repaint_tiles(const std::vector<TRect> &kept)
{
    // The tiles within the picture as it is now, which may have shrunk
    // since they were found.
    BITMAP *pic = LevelData.LevelBitmap;
    std::vector<TRect> tiles;
    std::vector<TTileSpan> spans;
    for (const TRect &t : kept) {
        TTileSpan s = tile_span(t);
        if (s.x1 <= s.x0) continue;
        spans.push_back(s);
        tiles.push_back({t.x, t.y, std::min(t.w, pic->w - t.x), std::min(t.h, pic->h - t.y)});
    }
    if (tiles.empty()) return;
    // Each tile's number in the grid, -1 for a tile not repainted.
    TTileGrid slot(joined_span(spans), -1);
    for (size_t i = 0; i < spans.size(); i++) slot.at(spans[i].x0, spans[i].y0) = i;
    // The objects of each tile, in the picture's order: found in one pass
    // over the records (those outside the tiles' span passed over at once),
    // then sorted by tile, keeping their order.
    const long left = slot.span.x0 * TileSide, top = slot.span.y0 * TileSide;
    const long right = slot.span.x1 * TileSide, bottom = slot.span.y1 * TileSide;
    std::vector<std::pair<int, TTileObject>> hits;
    for (int kind = 0; kind < 3; kind++) {
        const TItemPos *pos = object_array(kind);
        for (unsigned i = 0; i < object_count(kind); i++) {
            const TItemPos &o = pos[i];
            BITMAP *bmp = object_image(kind, o);
            if (!bmp || o.x >= right || o.y >= bottom || (long)o.x + bmp->w <= left ||
                (long)o.y + bmp->h <= top)
                continue;
            const TTileSpan s = tile_span({o.x, o.y, bmp->w, bmp->h});
            for (long ty = std::max(s.y0, slot.span.y0); ty < std::min(s.y1, slot.span.y1); ty++)
                for (long tx = std::max(s.x0, slot.span.x0); tx < std::min(s.x1, slot.span.x1);
                     tx++) {
                    const int n = slot.at(tx, ty);
                    if (n >= 0) hits.push_back({n, {kind, i}});
                }
        }
    }
    std::vector<size_t> first(tiles.size() + 1, 0);
    for (const auto &h : hits) first[h.first + 1]++;
    for (size_t n = 1; n < first.size(); n++) first[n] += first[n - 1];
    std::vector<TTileObject> objects(hits.size());
    std::vector<size_t> next(first.begin(), first.end() - 1);
    for (const auto &h : hits) objects[next[h.first]++] = h.second;
    for (size_t n = 0; n < tiles.size(); n++) {
        const TRect &t = tiles[n];
        set_clip_rect(pic, t.x, t.y, t.x + t.w - 1, t.y + t.h - 1);
        rectfill(pic, t.x, t.y, t.x + t.w - 1, t.y + t.h - 1, 0);
        for (size_t j = first[n]; j < first[n + 1]; j++) {
            const TItemPos &o = object_array(objects[j].kind)[objects[j].index];
            BITMAP *bmp = object_image(objects[j].kind, o);
            masked_copy(bmp, pic, 0, 0, o.x, o.y, bmp->w, bmp->h);
        }
        if (StartShown) textout_ex(pic, font, "PS", Player.StartX, Player.StartY, 125, -1);
    }
    set_clip_rect(pic, 0, 0, pic->w - 1, pic->h - 1);
}
