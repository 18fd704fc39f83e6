// The simple kinds: empty, rectangle, ellipse and polygon.

#include "pattern/imaging/fragment_kinds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace pigmenta {

namespace {

// Sets dst[i] (column x0 + i, 0 <= i < width) to 255 for columns begin .. end-1
// and to 0 elsewhere.
void writeSpan(int x0, int width, int begin, int end, uint8_t* dst)
{
    std::memset(dst, 0, size_t(width));
    const int b = std::max(begin, x0), e = std::min(end, x0 + width);
    if (b < e) std::memset(dst + (b - x0), 255, size_t(e - b));
}

template <typename Kind> FragmentPtr cloneOf(const Kind& fragment)
{
    return std::make_unique<Kind>(fragment);
}

} // namespace

// --- Empty ------------------------------------------------------------------------

FragmentPtr EmptyFragment::clone() const
{
    return cloneOf(*this);
}

void EmptyFragment::rasterizeRow(int, int, int width, uint8_t* dst) const
{
    std::memset(dst, 0, size_t(width));
}

// --- Rectangle --------------------------------------------------------------------

FragmentPtr RectFragment::clone() const
{
    return cloneOf(*this);
}

void RectFragment::rasterizeRow(int y, int x0, int width, uint8_t* dst) const
{
    if (mRect.isEmpty() || y < mRect.bottom() || y >= mRect.top())
        std::memset(dst, 0, size_t(width));
    else
        writeSpan(x0, width, mRect.left(), mRect.right(), dst);
}

// --- Ellipse ----------------------------------------------------------------------

// With X = 2(px - x) + 1 - w and Y = 2(py - y) + 1 - h the doubled offsets of a
// pixel centre from the centre of the w x h rectangle, the centre is inside
// when (X / w)^2 + (Y / h)^2 <= 1, i.e. X^2 h^2 + Y^2 w^2 <= w^2 h^2. The
// products need 128 bits for sizes beyond 2^15.
EllipseFragment::EllipseFragment(const Rect& rect) : mRect(rect)
{
    if (rect.isEmpty()) return;
    using Wide = __int128;
    const Wide w = rect.width, h = rect.height;
    mSpans.resize(size_t(rect.height));
    int minBegin = rect.width, maxEnd = 0, firstRow = -1, lastRow = -1;
    for (int j = 0; j < rect.height; ++j) {
        const Wide Y = 2 * j + 1 - rect.height;
        const Wide room = w * w * (h * h - Y * Y); // >= 0 since |Y| < h
        const auto fits = [&](int64_t X) { return Wide(X) * X * h * h <= room; };
        // Largest |X| that fits: a floating estimate, then exact correction.
        int64_t xr = int64_t(std::floor(std::sqrt(double(room)) / double(rect.height)));
        while (fits(xr + 1))
            ++xr;
        while (xr > 0 && !fits(xr))
            --xr;
        // Columns whose X (of the parity of w - 1) lies in [-xr, xr].
        const int begin = int(ceilDiv(rect.width - 1 - xr, 2));
        const int end = int(floorDiv(rect.width - 1 + xr, 2)) + 1;
        mSpans[size_t(j)] = begin < end ? Span{begin, end} : Span{0, 0};
        if (begin < end) {
            minBegin = std::min(minBegin, begin);
            maxEnd = std::max(maxEnd, end);
            if (firstRow < 0) firstRow = j;
            lastRow = j;
        }
    }
    if (firstRow >= 0)
        mBound = Rect::fromEdges(rect.x + minBegin, rect.y + firstRow, rect.x + maxEnd,
                                 rect.y + lastRow + 1);
}

FragmentPtr EllipseFragment::clone() const
{
    return cloneOf(*this);
}

void EllipseFragment::translate(int dx, int dy)
{
    mRect = mRect.translated(dx, dy);
    if (!mBound.isEmpty()) mBound = mBound.translated(dx, dy);
}

bool EllipseFragment::shapeContains(int x, int y) const
{
    if (!mRect.contains(x, y)) return false;
    const Span& s = mSpans[size_t(y - mRect.y)];
    const int i = x - mRect.x;
    return i >= s.begin && i < s.end;
}

void EllipseFragment::rasterizeRow(int y, int x0, int width, uint8_t* dst) const
{
    if (mSpans.empty() || y < mRect.bottom() || y >= mRect.top()) {
        std::memset(dst, 0, size_t(width));
        return;
    }
    const Span& s = mSpans[size_t(y - mRect.y)];
    writeSpan(x0, width, mRect.x + s.begin, mRect.x + s.end, dst);
}

// --- Polygon ----------------------------------------------------------------------

PolygonFragment::PolygonFragment(const Point* points, int count)
{
    for (int i = 0; i < count; ++i) {
        Point a = points[i], b = points[(i + 1) % count];
        if (a.y == b.y) continue; // never crosses a centre line
        if (a.y > b.y) std::swap(a, b);
        mEdges.push_back(Edge{a.y, b.y, a.x, int64_t(b.x) - a.x});
    }
    mBound = computeBound();
}

FragmentPtr PolygonFragment::clone() const
{
    return cloneOf(*this);
}

// The crossing with the centre line y + 1/2 lies at
//   cx = xLo + (2y + 1 - 2 yLo) dx / (2D),  D = yHi - yLo > 0,
// and column px has it on its left when cx < px + 1/2, i.e. when
//   px > (2 xLo D + (2y + 1 - 2 yLo) dx - D) / (2D).
int64_t PolygonFragment::firstColumnRightOf(const Edge& e, int y)
{
    const int64_t d = int64_t(e.yHi) - e.yLo;
    const int64_t num = 2 * e.xLo * d + (2 * int64_t(y) + 1 - 2 * int64_t(e.yLo)) * e.dx - d;
    return floorDiv(num, 2 * d) + 1;
}

Rect PolygonFragment::computeBound() const
{
    if (mEdges.empty()) return Rect{};
    // Active edge list over the rows, edges sorted by their first row.
    std::vector<size_t> order(mEdges.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return mEdges[a].yLo < mEdges[b].yLo; });
    std::vector<size_t> active;
    std::vector<int64_t> cuts;
    int64_t left = INT64_MAX, right = INT64_MIN;
    int bottom = 0, top = 0;
    bool any = false;
    size_t next = 0;
    for (int y = mEdges[order[0]].yLo; next < order.size() || !active.empty(); ++y) {
        while (next < order.size() && mEdges[order[next]].yLo == y)
            active.push_back(order[next++]);
        std::erase_if(active, [&](size_t i) { return mEdges[i].yHi <= y; });
        cuts.clear();
        for (size_t i : active)
            cuts.push_back(firstColumnRightOf(mEdges[i], y));
        std::sort(cuts.begin(), cuts.end());
        // Inside columns are [cuts[0], cuts[1]), [cuts[2], cuts[3]), ...
        for (size_t k = 0; k + 1 < cuts.size(); k += 2) {
            if (cuts[k] == cuts[k + 1]) continue;
            left = std::min(left, cuts[k]);
            right = std::max(right, cuts[k + 1]);
            if (!any) bottom = y;
            top = y + 1;
            any = true;
        }
    }
    if (!any) return Rect{};
    return Rect::fromEdges(int(left), bottom, int(right), top);
}

void PolygonFragment::translate(int dx, int dy)
{
    for (Edge& e : mEdges) {
        e.xLo += dx;
        e.yLo += dy;
        e.yHi += dy;
    }
    if (!mBound.isEmpty()) mBound = mBound.translated(dx, dy);
}

bool PolygonFragment::shapeContains(int x, int y) const
{
    if (!mBound.contains(x, y)) return false;
    bool inside = false;
    for (const Edge& e : mEdges)
        if (y >= e.yLo && y < e.yHi && firstColumnRightOf(e, y) <= x) inside = !inside;
    return inside;
}

void PolygonFragment::rasterizeRow(int y, int x0, int width, uint8_t* dst) const
{
    std::memset(dst, 0, size_t(width));
    if (y < mBound.bottom() || y >= mBound.top()) return;
    // Mark where each crossing toggles the parity (crossings left of the
    // segment toggle at its first column), then sweep once.
    for (const Edge& e : mEdges) {
        if (y < e.yLo || y >= e.yHi) continue;
        const int64_t t = firstColumnRightOf(e, y) - x0;
        if (t < width) dst[t < 0 ? 0 : t] ^= 1;
    }
    uint8_t parity = 0;
    for (int i = 0; i < width; ++i) {
        parity ^= dst[i];
        dst[i] = parity ? 255 : 0;
    }
}

} // namespace pigmenta
