/*
 * Supplies the Fragment base's coverage drawing and the free functions that create, combine and
 * query fragments. rasterize() writes the shape through rasterizeShape(), which by default calls
 * rasterizeRow() per row and so shapeContains() per pixel. It then flips every byte when the
 * fragment is inverted, so a kind overrides only its shape coverage. The free functions accept
 * null fragments and return a neutral value for them.
 */
#include "pattern/imaging/fragment.h"

#include "pattern/imaging/fragment_kinds.h"

#include <cstddef>

namespace pigmenta {

void Fragment::rasterizeRow(int y, int x0, int width, uint8_t* dst) const
{
    for (int i = 0; i < width; ++i)
        dst[i] = shapeContains(x0 + i, y) ? 255 : 0;
}

void Fragment::rasterizeShape(const Rect& area, uint8_t* dst, int dstStride) const
{
    for (int j = 0; j < area.height; ++j)
        rasterizeRow(area.y + j, area.x, area.width, dst + ptrdiff_t(j) * dstStride);
}

void Fragment::rasterize(const Rect& area, uint8_t* dst, int dstStride) const
{
    // An empty area writes no byte to dst.
    if (area.isEmpty()) return;
    rasterizeShape(area, dst, dstStride);
    if (!mInverted) return;
    for (int j = 0; j < area.height; ++j) {
        uint8_t* row = dst + ptrdiff_t(j) * dstStride;
        for (int i = 0; i < area.width; ++i)
            row[i] ^= 0xff;
    }
}

ShapeSupport shapeSupport(const Fragment& fragment)
{
    if (fragment.type() == FRG_COMPLEX)
        return static_cast<const ComplexFragment&>(fragment).support();
    return ShapeSupport{fragment.boundRect(), false};
}

// --- Creation -----------------------------------------------------------------

FragmentPtr CreateEmptyFrg(int whole)
{
    FragmentPtr f = std::make_unique<EmptyFragment>();
    f->setInverted(whole != 0);
    return f;
}

FragmentPtr CreateRectFrg(const Rect& rect, int)
{
    return std::make_unique<RectFragment>(rect);
}

FragmentPtr CreateEllipticFrg(const Rect& rect, int)
{
    return std::make_unique<EllipseFragment>(rect);
}

FragmentPtr CreatePolygonFrg(const Point* points, int count, int, int)
{
    // A null point array is treated as zero points, giving a polygon that covers nothing.
    if (!points) count = 0;
    return std::make_unique<PolygonFragment>(points, count);
}

namespace {

bool validElement(int code, const FragmentPtr& fragment)
{
    return fragment && (code == FRG_ADD || code == FRG_SUBTRACT);
}

} // namespace

FragmentPtr CreateComplexFrg(std::vector<std::pair<int, FragmentPtr>> elements)
{
    std::vector<ComplexFragment::Element> list;
    list.reserve(elements.size());
    for (auto& [code, fragment] : elements) {
        // One bad pair rejects the whole list; fragments already moved into `list` are destroyed
        // with it.
        if (!validElement(code, fragment)) return nullptr;
        list.push_back(ComplexFragment::Element{code, std::move(fragment)});
    }
    return std::make_unique<ComplexFragment>(std::move(list));
}

bool AddToComplexFrg(Fragment* complex, FragmentPtr fragment, int code)
{
    // On failure `fragment`, owned by this call, is destroyed when the function returns.
    if (!complex || complex->type() != FRG_COMPLEX || !validElement(code, fragment)) return false;
    static_cast<ComplexFragment*>(complex)->append(
        ComplexFragment::Element{code, std::move(fragment)});
    return true;
}

FragmentPtr CreateFragmentIndirect(const Fragment* fragment)
{
    return fragment ? fragment->clone() : nullptr;
}

// --- Queries and changes --------------------------------------------------------

Rect GetFragmentBoundRect(const Fragment* fragment)
{
    return fragment ? fragment->boundRect() : Rect{};
}

int GetFragmentType(const Fragment* fragment)
{
    return fragment ? fragment->type() : -1;
}

bool IsFrgInverted(const Fragment* fragment)
{
    return fragment && fragment->isInverted();
}

void SetFrgInversion(Fragment* fragment, bool inverted)
{
    if (fragment) fragment->setInverted(inverted);
}

void SetFragmentOriginPoint(Fragment* fragment, Point origin)
{
    if (!fragment) return;
    const Rect bound = fragment->boundRect();
    if (bound.isEmpty()) return;
    // Shifts by origin minus the bound's corner: a bound at (3, 5) moved to origin (10, 0)
    // translates by (7, -5).
    fragment->translate(origin.x - bound.x, origin.y - bound.y);
}

Point GetFragmentOriginPoint(const Fragment* fragment)
{
    const Rect bound = GetFragmentBoundRect(fragment);
    // A null fragment gives the corner of a default Rect.
    return Point{bound.x, bound.y};
}

} // namespace pigmenta
