// Complex fragments: children added to or subtracted from an empty region.

#include "pattern/imaging/fragment_kinds.h"

#include <algorithm>
#include <cstring>

namespace pigmenta {

namespace {

// Scratch for one band of child rows; bands keep memory flat for big areas.
constexpr int kScratchBytes = 1 << 18;

// What a child contributes where it is constant: the value its coverage
// (inversion applied) takes outside its support box.
bool constantOutside(const Fragment& child)
{
    // The inversion flips the shape's constant: a child whose raw shape is empty outside its box
    // but which is inverted covers everything outside that box.
    return shapeSupport(child).outside != child.isInverted();
}

void fillRow(uint8_t* row, int from, int to, uint8_t value)
{
    // An empty or reversed range writes nothing; without this guard a negative count would wrap to
    // a huge size_t.
    if (from < to) std::memset(row + from, value, size_t(to - from));
}

// Writes `value` over every pixel of `area` that lies outside `box`.
void fillOutside(const Rect& area, const Rect& box, uint8_t* dst, int dstStride, uint8_t value)
{
    for (int j = 0; j < area.height; ++j) {
        uint8_t* row = dst + ptrdiff_t(j) * dstStride;
        const int y = area.y + j;
        // Rows are counted upwards, so rows under bottom() or at or above top() miss the box
        // entirely, as every row does when the box is empty.
        if (box.isEmpty() || y < box.bottom() || y >= box.top()) {
            fillRow(row, 0, area.width, value);
            continue;
        }
        // Clamping keeps both ranges inside the area even when the box sticks out of it; e.g.
        // area.x 10, width 20, box 5..15: nothing is filled on the left and columns 5..19 on the
        // right.
        fillRow(row, 0, std::clamp(box.left() - area.x, 0, area.width), value);
        fillRow(row, std::clamp(box.right() - area.x, 0, area.width), area.width, value);
    }
}

} // namespace

ComplexFragment::ComplexFragment(std::vector<Element> elements) : mElements(std::move(elements))
{
    // The support and the exact bound must be valid before the first query, so they are computed
    // here at once.
    update();
}

FragmentPtr ComplexFragment::clone() const
{
    // Starting empty makes the constructor's update() do no rasterizing; the support and bound are
    // then copied rather than recomputed at O(box area).
    auto copy = std::make_unique<ComplexFragment>(std::vector<Element>{});
    copy->mElements.reserve(mElements.size());
    for (const Element& e : mElements)
        copy->mElements.push_back(Element{e.code, e.fragment->clone()});
    copy->mSupport = mSupport;
    copy->mBound = mBound;
    copy->setInverted(isInverted());
    return copy;
}

void ComplexFragment::append(Element element)
{
    mElements.push_back(std::move(element));
    // Each append re-derives the support and rasterizes the whole support box again.
    update();
}

void ComplexFragment::update()
{
    ShapeSupport s;
    for (const Element& e : mElements) {
        s.box = s.box.united(shapeSupport(*e.fragment).box);
        const bool c = constantOutside(*e.fragment);
        // The same rule as shapeContains, applied to the constants: adding ORs them and
        // subtracting clears. E.g. an add with outside true followed by a subtract with outside
        // false leaves true. The union of the boxes is the only place where any child is not
        // constant.
        s.outside = e.code == FRG_ADD ? (s.outside || c) : (s.outside && !c);
    }
    mSupport = s;
    mBound = computeBound();
}

// Exact: rasterizes the support box once, O(box area).
Rect ComplexFragment::computeBound() const
{
    // A shape that covers everything outside its box has no finite bound.
    if (mSupport.outside) return kUnboundedRect;
    const Rect& box = mSupport.box;
    if (box.isEmpty()) return Rect{};
    // Rows per pass, so a band fits the scratch size: width 1000 gives 262 rows, and any width
    // above 2^18 gives 1.
    const int band = std::clamp(kScratchBytes / box.width, 1, box.height);
    std::vector<uint8_t> buf(size_t(box.width) * size_t(band));
    int left = box.width, right = -1, bottom = -1, top = -1;
    for (int y0 = 0; y0 < box.height; y0 += band) {
        const int n = std::min(band, box.height - y0);
        rasterizeShape(Rect{box.x, box.y + y0, box.width, n}, buf.data(), box.width);
        for (int j = 0; j < n; ++j) {
            const uint8_t* row = buf.data() + size_t(j) * size_t(box.width);
            int first = 0;
            while (first < box.width && !row[first])
                ++first;
            if (first == box.width) continue;
            int last = box.width - 1;
            // No lower limit is needed: row[first] is non-zero, so the scan stops there at the
            // latest.
            while (!row[last])
                --last;
            left = std::min(left, first);
            right = std::max(right, last);
            // Bands run upwards from the box's bottom row, so the first non-empty row is the
            // bottom edge and the last one seen is the top edge.
            if (bottom < 0) bottom = y0 + j;
            top = y0 + j;
        }
    }
    if (bottom < 0) return Rect{};
    // Edges are turned back into plane coordinates, with right and top made exclusive by the +1.
    return Rect::fromEdges(box.x + left, box.y + bottom, box.x + right + 1, box.y + top + 1);
}

void ComplexFragment::translate(int dx, int dy)
{
    for (Element& e : mElements)
        e.fragment->translate(dx, dy);
    if (!mSupport.box.isEmpty()) mSupport.box = mSupport.box.translated(dx, dy);
    // The unbounded sentinel and empty rectangles stay as they are, because a moved sentinel would
    // no longer compare equal to kUnboundedRect.
    if (!mBound.isEmpty() && mBound != kUnboundedRect) mBound = mBound.translated(dx, dy);
}

bool ComplexFragment::shapeContains(int x, int y) const
{
    // The region starts empty and the elements act in order, so add A then subtract B excludes
    // points in both, while subtract B then add A includes them.
    bool inside = false;
    for (const Element& e : mElements) {
        const bool c = e.fragment->contains(x, y);
        inside = e.code == FRG_ADD ? (inside || c) : (inside && !c);
    }
    return inside;
}

void ComplexFragment::rasterizeRow(int y, int x0, int width, uint8_t* dst) const
{
    rasterizeShape(Rect{x0, y, width, 1}, dst, width);
}

void ComplexFragment::rasterizeShape(const Rect& area, uint8_t* dst, int dstStride) const
{
    // Every child only ORs into or clears dst, so the area has to start cleared.
    for (int j = 0; j < area.height; ++j)
        fillRow(dst + ptrdiff_t(j) * dstStride, 0, area.width, 0);
    std::vector<uint8_t> scratch;
    for (const Element& e : mElements) {
        const Fragment& child = *e.fragment;
        const bool add = e.code == FRG_ADD;
        const Rect box = shapeSupport(child).box;
        // A child that is empty outside its box changes nothing there, since OR with 0 and AND
        // with ~0 are no-ops.
        if (constantOutside(child)) fillOutside(area, box, dst, dstStride, add ? 255 : 0);
        const Rect inner = area.intersected(box);
        if (inner.isEmpty()) continue;
        const int band = std::clamp(kScratchBytes / inner.width, 1, inner.height);
        // One buffer serves all children and only grows to the largest band needed.
        scratch.resize(size_t(inner.width) * size_t(band));
        for (int y0 = 0; y0 < inner.height; y0 += band) {
            const int n = std::min(band, inner.height - y0);
            child.rasterize(Rect{inner.x, inner.y + y0, inner.width, n}, scratch.data(),
                            inner.width);
            for (int j = 0; j < n; ++j) {
                const uint8_t* src = scratch.data() + size_t(j) * size_t(inner.width);
                uint8_t* row =
                    dst + ptrdiff_t(inner.y + y0 + j - area.y) * dstStride + (inner.x - area.x);
                // Adding ORs the child's coverage in, and subtracting clears every bit the child
                // sets.
                if (add)
                    for (int i = 0; i < inner.width; ++i)
                        row[i] |= src[i];
                else
                    for (int i = 0; i < inner.width; ++i)
                        row[i] &= uint8_t(~src[i]);
            }
        }
    }
}

} // namespace pigmenta
