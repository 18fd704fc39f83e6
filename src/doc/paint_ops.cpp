/*
 * Implements the pixel operations of the pattern tools. PaintTarget carries one paint (palette
 * position plus colour) and the two images it goes into, and every routine writes through
 * writeSpan, writeMasked or writePixel, which keep the picture's bytes and the index byte in step.
 * WalkLine and TraceEllipse only report points to a callback; the caller stamps a brush at each.
 * The area routines take per-row masks from SelectionScope and return the rectangle they wrote.
 */
#include "doc/paint_ops.h"

#include "doc/selection_scope.h"
#include "pattern/nearest_color.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace pigmenta {

namespace {

// Grows `r` to hold the row span y, x0 .. x1-1.
void addSpan(Rect& r, int y, int x0, int x1)
{
    // Each span is a rectangle one row high and x1 - x0 wide, so repeated calls build the bounding
    // box of every span added.
    r = r.united(Rect{x0, y, x1 - x0, 1});
}

} // namespace

// --- PaintTarget -------------------------------------------------------------------

void PaintTarget::writeSpan(int y, int x0, int x1)
{
    if (y < 0 || y >= height()) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width());
    if (x1 <= x0) return;
    // Converted rows hold three bytes a pixel in blue, green, red order, hence the 3 * x0 offset
    // and the reversed channel writes.
    uint8_t* rgb = mConverted.rowWrite(y) + 3 * x0;
    uint8_t* idx = mIndex.rowWrite(y) + x0;
    for (int x = x0; x < x1; ++x, rgb += 3) {
        rgb[0] = mColor.blue;
        rgb[1] = mColor.green;
        rgb[2] = mColor.red;
        *idx++ = mPosition;
    }
}

void PaintTarget::writeMasked(int y, int x0, int width, const uint8_t* mask)
{
    // Unlike writeSpan this does no clipping; callers pass spans taken from a selection area
    // inside the image.
    assert(y >= 0 && y < height() && x0 >= 0 && x0 + width <= this->width());
    uint8_t* rgb = mConverted.rowWrite(y) + 3 * x0;
    uint8_t* idx = mIndex.rowWrite(y) + x0;
    for (int i = 0; i < width; ++i, rgb += 3) {
        if (!mask[i]) continue;
        rgb[0] = mColor.blue;
        rgb[1] = mColor.green;
        rgb[2] = mColor.red;
        idx[i] = mPosition;
    }
}

// No bounds check here: InsertPicture only passes pixels inside its clipped area.
void PaintTarget::writePixel(int x, int y, uint8_t position, Rgb color)
{
    uint8_t* rgb = mConverted.rowWrite(y) + 3 * x;
    rgb[0] = color.blue;
    rgb[1] = color.green;
    rgb[2] = color.red;
    mIndex.rowWrite(y)[x] = position;
}

// --- shapes ---------------------------------------------------------------------------

int BrushSize(int penWidthIndex)
{
    // Index 3 gives 8 pixels; indices below 0 give 1 and above 9 give 512.
    return 1 << std::clamp(penWidthIndex, 0, 9);
}

Rect StampBrush(PaintTarget& target, Point at, int size, bool round)
{
    // For size 4: first = -2, last = 1, so even sizes reach one pixel further towards negative x
    // and y; odd sizes are symmetric.
    const int first = -(size / 2), last = first + size - 1;
    // Below this squared distance a pixel belongs to the round brush; 1 keeps
    // the centre of the smallest brushes.
    const int limit = std::max(1, (size * size + 1) / 4);
    Rect touched;
    for (int dy = first; dy <= last; ++dy) {
        int lo = first, hi = last;
        // Example for size 4 (limit 4): rows dy = -1, 0 and 1 keep dx = -1 ... 1, and row dy = -2
        // keeps nothing, so the round brush is 3 by 3.
        if (round) {
            // The kept pixels of a row are one run around dx = 0.
            while (lo <= hi && lo * lo + dy * dy >= limit)
                ++lo;
            while (hi >= lo && hi * hi + dy * dy >= limit)
                --hi;
            if (lo > hi) continue;
        }
        const int y = at.y + dy;
        // Clipping here as well as in writeSpan keeps the returned rectangle to pixels actually
        // written.
        const int x0 = std::max(at.x + lo, 0), x1 = std::min(at.x + hi + 1, target.width());
        if (y < 0 || y >= target.height() || x1 <= x0) continue;
        target.writeSpan(y, x0, x1);
        addSpan(touched, y, x0, x1);
    }
    return touched;
}

void WalkLine(Point from, Point to, const std::function<void(Point)>& visit)
{
    // Bresenham over the longer axis; the end point is never visited.
    const int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
    // err holds the error of both axes at once (dy is negative), so one step can move x, y or
    // both. Example: (0,0) to (2,1) gives dx = 2, dy = -1 and visits (0,0) and (1,1).
    int err = dx + dy;
    Point p = from;
    // Stopping as soon as p equals `to` is what leaves out the end point and visits nothing when
    // from == to.
    while (p != to) {
        visit(p);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            p.x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            p.y += sy;
        }
    }
}

Point ConstrainToSquare(Point start, Point end)
{
    const int dx = end.x - start.x, dy = end.y - start.y;
    const int m = std::min(std::abs(dx), std::abs(dy));
    // A purely horizontal or vertical drag has no diagonal to move onto. Example: start (0,0), end
    // (5,-3) gives m = 3 and the result (3,-3).
    if (m == 0) return start;
    return Point{start.x + (dx > 0 ? m : -m), start.y + (dy > 0 ? m : -m)};
}

void TraceEllipse(Point corner0, Point corner1, const std::function<void(Point)>& visit)
{
    const int x0 = std::min(corner0.x, corner1.x), x1 = std::max(corner0.x, corner1.x);
    const int y0 = std::min(corner0.y, corner1.y), y1 = std::max(corner0.y, corner1.y);
    // Midpoints round up, e.g. x0 = 0, x1 = 5 gives xm = 3.
    const int xm = x0 + (x1 - x0 + 1) / 2, ym = y0 + (y1 - y0 + 1) / 2;
    struct Quarter {
        Point start, corner, end;
    };
    // Each quarter runs from one edge midpoint past a bounding corner to the next midpoint, so the
    // four arcs go round the box in order and each ends where the next starts.
    const Quarter quarters[4] = {{{x0, ym}, {x0, y0}, {xm, y0}},
                                 {{xm, y0}, {x1, y0}, {x1, ym}},
                                 {{x1, ym}, {x1, y1}, {xm, y1}},
                                 {{xm, y1}, {x0, y1}, {x0, ym}}};
    bool any = false;
    Point last;
    for (const Quarter& q4 : quarters) {
        // m completes the parallelogram start, corner, end and is the quarter's centre, e.g. (xm,
        // ym) for the first. p is the start's offset from it and q the other semi-axis, from start
        // to corner.
        const Point m{q4.start.x + q4.end.x - q4.corner.x, q4.start.y + q4.end.y - q4.corner.y};
        // 16.16 fixed point; 64 bits because coordinates reach 2^15.
        int64_t px = int64_t(q4.start.x - m.x) << 16, py = int64_t(q4.start.y - m.y) << 16;
        int64_t qx = int64_t(q4.corner.x - q4.start.x) << 16;
        int64_t qy = int64_t(q4.corner.y - q4.start.y) << 16;
        // 1609 steps of 1/1024 radian: a quarter turn.
        for (int i = 0; i < 1609; ++i) {
            // Adding 0x8000 before the shift rounds the fixed-point offset to the nearest pixel.
            const Point p{m.x + int((px + 0x8000) >> 16), m.y + int((py + 0x8000) >> 16)};
            // last is not reset between quarters, so the repeated point where one arc ends and the
            // next starts is reported once.
            if (!any || p != last) visit(p);
            any = true;
            last = p;
            // q is updated from p, then p from the new q; each step turns the (p, q) pair by about
            // 1/1024 radian.
            qx -= px >> 10;
            qy -= py >> 10;
            px += qx >> 10;
            py += qy >> 10;
        }
    }
}

Rect SpanRect(Point a, Point b, int margin)
{
    // The +1 makes the right and top edges exclusive so both corner pixels lie inside. Example: a
    // = (2,5), b = (0,1), margin 1 gives the edges -1, 0, 4, 7.
    return Rect::fromEdges(std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin,
                           std::max(a.x, b.x) + 1 + margin, std::max(a.y, b.y) + 1 + margin);
}

// --- areas ------------------------------------------------------------------------------

Rect FillInSelection(PaintTarget& target, const Fragment* selection)
{
    // A null mask row from the scope means every pixel of that row of the area is selected.
    const SelectionScope scope(target.indexMap(), selection);
    if (!scope.isValid()) return Rect{};
    const Rect& a = scope.area();
    // Rows run from a.y up to but not including a.top(), as y grows upwards.
    for (int y = a.y; y < a.top(); ++y) {
        if (const uint8_t* mask = scope.maskRow(y))
            target.writeMasked(y, a.x, a.width, mask);
        else
            target.writeSpan(y, a.x, a.right());
    }
    return a;
}

Rect ReplacePosition(PaintTarget& target, const Fragment* selection, uint8_t from)
{
    const SelectionScope scope(target.indexMap(), selection);
    if (!scope.isValid()) return Rect{};
    const Rect& a = scope.area();
    // One scratch mask, refilled for each row.
    std::vector<uint8_t> hit(size_t(std::max(a.width, 0)));
    // The bounds start inverted, left at the right edge and so on, so the first hit row sets them.
    // If no row hits, right <= left and an empty Rect is returned.
    int left = a.right(), right = a.x, bottom = a.top(), top = a.y;
    for (int y = a.y; y < a.top(); ++y) {
        const uint8_t* idx = target.indexMap().row(y) + a.x;
        const uint8_t* mask = scope.maskRow(y);
        int first = -1, lastHit = -1;
        for (int i = 0; i < a.width; ++i) {
            hit[size_t(i)] = idx[i] == from && (!mask || mask[i]);
            if (!hit[size_t(i)]) continue;
            if (first < 0) first = i;
            lastHit = i;
        }
        if (first < 0) continue;
        // Rows without a hit are left alone, so they are not copied either.
        target.writeMasked(y, a.x + first, lastHit - first + 1, hit.data() + first);
        left = std::min(left, a.x + first);
        right = std::max(right, a.x + lastHit + 1);
        bottom = std::min(bottom, y);
        top = std::max(top, y + 1);
    }
    if (right <= left) return Rect{};
    return Rect::fromEdges(left, bottom, right, top);
}

Rect InsertionRect(const Rect& bound, int pictureWidth, int pictureHeight, bool keepProportions)
{
    if (!keepProportions || pictureWidth <= 0 || pictureHeight <= 0) return bound;
    Rect r = bound;
    // Aspect ratios are compared by cross-multiplying in 64 bits. Example: bound 200x100, picture
    // 50x50: 200*50 > 50*100, so the width becomes 100 and x moves right by 50.
    if (int64_t(bound.width) * pictureHeight > int64_t(pictureWidth) * bound.height) {
        r.width = int(int64_t(bound.height) * pictureWidth / pictureHeight);
        r.x = bound.x + (bound.width - r.width) / 2;
    } else {
        r.height = int(int64_t(bound.width) * pictureHeight / pictureWidth);
        r.y = bound.y + (bound.height - r.height) / 2;
    }
    return r;
}

Rect InsertPicture(PaintTarget& target, const WA& picture, const std::vector<Rgb>& palette,
                   const Fragment* selection, bool keepProportions)
{
    if (!selection || picture.isNull() || picture.type() != WA_TRUECOLOR || palette.empty())
        return Rect{};
    // An inverted selection covers the outside of its shape, so the picture is placed over the
    // whole image rather than the shape's bound.
    const Rect bound =
        IsFrgInverted(selection) ? target.imageRect() : GetFragmentBoundRect(selection);
    const Rect place = InsertionRect(bound, picture.width(), picture.height(), keepProportions);
    const Rect area = place.intersected(target.imageRect());
    if (area.isEmpty()) return Rect{};
    // The mask image's rows start at the area's origin, hence y - area.y below.
    const FragmentPtr mask = CreateMaskIndirect(selection, area);
    const WA* maskImage = GetMaskWA(mask.get());
    if (!maskImage) return Rect{};
    NearestColor nearest{palette};
    // Source columns are the same for every row, so they are worked out once.
    std::vector<int> sourceColumn(size_t(area.width));
    for (int i = 0; i < area.width; ++i)
        sourceColumn[size_t(i)] =
            int(int64_t(area.x + i - place.x) * picture.width() / place.width);
    for (int y = area.y; y < area.top(); ++y) {
        const int sy = int(int64_t(y - place.y) * picture.height() / place.height);
        const uint8_t* src = picture.row(sy);
        const uint8_t* m = maskImage->row(y - area.y);
        for (int i = 0; i < area.width; ++i) {
            if (!m[i]) continue;
            const uint8_t* s = src + 3 * sourceColumn[size_t(i)];
            // Source pixels are stored blue, green, red, so s[2] is the red channel.
            const int pos = nearest.find(s[2], s[1], s[0]);
            target.writePixel(area.x + i, y, uint8_t(pos), palette[size_t(pos)]);
        }
    }
    return area;
}

} // namespace pigmenta
