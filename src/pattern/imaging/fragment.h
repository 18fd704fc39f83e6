#pragma once
// Fragments: regions of an image (selections, masks, outlines) in image
// coordinates (x from the left, y = row counted upwards from the bottom row).
// A pixel (x, y) belongs to a shape when its centre (x + 0.5, y + 0.5) lies
// inside the shape.
//
// Kinds: empty (no shape: covers nothing, or everything once inverted; "Select
// All" is an inverted empty fragment), rectangle, ellipse (inscribed in a
// rectangle), polygon (even-odd rule), complex (an ordered list of fragments,
// each added or subtracted), and mask (an 8-bit image over a rectangle,
// non-zero = inside; everything outside that rectangle is outside the mask).
// Every fragment can be inverted, which swaps inside and outside over the whole
// plane; bounds never take inversion into account.
//
// Ownership: FragmentPtr owns; DeleteFragment() exists for symmetry with the
// creation calls and simply resets the pointer. Null (0) means "no fragment".

#include "pattern/imaging/geometry.h"
#include "pattern/imaging/wa.h"

#include <memory>
#include <utility>
#include <vector>

namespace pigmenta {

enum FragmentType : int {
    FRG_EMPTY = 0,
    FRG_RECT = 1, // the only kind callers test for by number (crop without a background)
    FRG_ELLIPSE = 2,
    FRG_POLYGON = 3,
    FRG_COMPLEX = 4,
    FRG_MASK = 5,
};

// Combine codes of complex fragments.
enum FragmentCombine : int {
    FRG_SUBTRACT = 2,
    FRG_ADD = 14,
};

class Fragment;
using FragmentPtr = std::unique_ptr<Fragment>;

// Bound of a shape that covers everything far enough away. Its edges stay far
// from int overflow, so intersecting it with an image gives the image.
inline constexpr Rect kUnboundedRect{-(1 << 29), -(1 << 29), 1 << 30, 1 << 30};

class Fragment {
public:
    virtual ~Fragment() = default;

    virtual FragmentType type() const = 0;
    virtual FragmentPtr clone() const = 0;

    bool isInverted() const { return mInverted; }
    void setInverted(bool inverted) { mInverted = inverted; }

    // Smallest rectangle holding every inside pixel of the shape (inversion
    // ignored); empty for an empty fragment or a mask with no set pixel.
    // A complex fragment whose shape reaches infinity (e.g. an inverted empty
    // fragment minus a rectangle) reports kUnboundedRect. Masks scan their
    // pixels (O(mask area)); the other kinds answer in O(1).
    virtual Rect boundRect() const = 0;

    // Membership of one pixel, inversion applied. Costs O(1) for simple shapes,
    // O(vertices) for polygons: use rasterize() for areas.
    bool contains(int x, int y) const { return shapeContains(x, y) != mInverted; }

    // Writes 255 (inside) or 0 (outside) for every pixel of `area`, inversion
    // applied. dst row j holds image row area.y + j; rows are dstStride apart.
    void rasterize(const Rect& area, uint8_t* dst, int dstStride) const;

    // Moves the shape by (dx, dy).
    virtual void translate(int dx, int dy) = 0;

protected:
    virtual bool shapeContains(int x, int y) const = 0;
    // Shape coverage of one row segment (no inversion): dst[i] for x0 + i.
    virtual void rasterizeRow(int y, int x0, int width, uint8_t* dst) const;
    // Shape coverage of a whole area (no inversion), same layout as rasterize();
    // dstStride may be negative. The default calls rasterizeRow() per row.
    virtual void rasterizeShape(const Rect& area, uint8_t* dst, int dstStride) const;

    bool mInverted = false;
};

// --- Creation -----------------------------------------------------------------

// An empty fragment; `whole` != 0 makes it inverted, i.e. the whole image.
FragmentPtr CreateEmptyFrg(int whole);
FragmentPtr CreateRectFrg(const Rect& rect, int reserved = 0);
FragmentPtr CreateEllipticFrg(const Rect& rect, int reserved = 0);
// The outline closes from the last point back to the first. Fewer than three
// points (or collinear ones) enclose no pixel centre and cover nothing.
// Coordinates must stay within +-2^28 so that the exact crossing arithmetic
// fits in 64 bits.
FragmentPtr CreatePolygonFrg(const Point* points, int count, int reserved1 = 0, int reserved2 = 0);
// A complex fragment from (combine code, fragment) pairs, applied in order to
// an initially empty region. The fragments are taken over. Null when a code is
// neither FRG_ADD nor FRG_SUBTRACT or a fragment is null.
FragmentPtr CreateComplexFrg(std::vector<std::pair<int, FragmentPtr>> elements);
// Appends (code, fragment) to a complex fragment; false (and the fragment is
// dropped) if `complex` is not one, the code is unknown or the fragment null.
// Costs one pass over the new bound (the bound is kept exact).
bool AddToComplexFrg(Fragment* complex, FragmentPtr fragment, int code);
// An independent copy.
FragmentPtr CreateFragmentIndirect(const Fragment* fragment);

// A mask of all-zero pixels over `rect` (its 8-bit image is rect.width x rect.height).
// Null when rect is empty or the image cannot be made.
FragmentPtr CreateEmptyMask(const Rect& rect);
// A mask over `rect` holding the fragment's coverage (inversion applied):
// 255 inside, 0 outside. Null as for CreateEmptyMask or for a null fragment.
FragmentPtr CreateMaskIndirect(const Fragment* fragment, const Rect& rect);
// A mask over an existing 8-bit (type 8) image placed with its pixel (0, 0) at
// `origin`; the pixels are shared copy-on-write, not copied. Null for a null
// image or another type.
FragmentPtr CreateMaskFromWA(WA image, Point origin);
// Shrinks a mask's rectangle and image to the bounding box of its non-zero
// pixels, so that later passes over it cost the area of its content. False
// (mask unchanged) for a non-mask, a mask with no set pixel, or no memory.
bool CropMaskToBounds(Fragment* mask);
// The mask's 8-bit image: pixel (i, j) is image pixel (rect.x + i, rect.y + j).
// Null for fragments that are not masks.
WA* GetMaskWA(Fragment* mask);
const WA* GetMaskWA(const Fragment* mask);
// Where the mask's image lies in image coordinates; empty for non-masks.
Rect GetMaskRect(const Fragment* mask);

// --- Queries and changes --------------------------------------------------------

Rect GetFragmentBoundRect(const Fragment* fragment);
int GetFragmentType(const Fragment* fragment);
bool IsFrgInverted(const Fragment* fragment);
void SetFrgInversion(Fragment* fragment, bool inverted);
// Moves the fragment so that its bounding rectangle starts at `origin`; a
// fragment with an empty bound does not move. An unbounded one moves by
// origin - kUnboundedRect's corner (its bound stays kUnboundedRect).
void SetFragmentOriginPoint(Fragment* fragment, Point origin);
// The corner (left, bottom) of the bounding rectangle.
Point GetFragmentOriginPoint(const Fragment* fragment);
inline void DeleteFragment(FragmentPtr& fragment) { fragment.reset(); }

// --- Distance to the edges -------------------------------------------------------
// For every inside cell of a mask, the number of inside cells that follow it
// towards the left, the bottom, the right and the top before the mask ends
// (0 for a cell on the edge). The context costs O(bound area) to build; each
// row query is O(width + bound width).
//
// Any fragment kind works: the context is built over the fragment's bound
// rectangle (inversion applied inside it); everything outside that rectangle
// counts as outside.

// Vertical run lengths of one fragment over its bound rectangle. Holds two ints
// per cell of that rectangle; immutable once built, so queries may run from
// several threads.
class EdgeDistanceContext {
public:
    // Throws std::bad_alloc when the runs do not fit in memory.
    explicit EdgeDistanceContext(const Fragment& fragment);
    const Rect& area() const { return mArea; }
    // See GetDistanceToEdges.
    bool distances(int* left, int* bottom, int* right, int* top, int row, int firstCol,
                   int width) const;

private:
    Rect mArea;
    // Per cell of mArea, bottom row first, row-major: the count of inside cells
    // below (mBelow) or above (mAbove) in the same column before the edge;
    // -1 for outside cells.
    std::vector<int32_t> mBelow;
    std::vector<int32_t> mAbove;
};
using EdgeDistancePtr = std::unique_ptr<EdgeDistanceContext>;

// `mode` is accepted for the callers' sake; every mode measures as above.
// Null for a null fragment, an empty or unbounded bound, or too little memory.
EdgeDistancePtr InitSmoothEdge(const Fragment* mask, int mode = 1);
// Fills four arrays of `width` ints for image row `row`, columns
// firstCol .. firstCol+width-1: -1 in all four for outside cells. Returns 0
// when the row lies outside the mask (arrays untouched), 1 otherwise.
int GetDistanceToEdges(int* left, int* bottom, int* right, int* top, int row, int firstCol,
                       int width, const EdgeDistanceContext* context);
inline void EndSmoothEdge(EdgeDistancePtr& context) { context.reset(); }

// --- Outlines for drawing ------------------------------------------------------------
// Unit edges between inside and outside pixels within `area`, merged into
// maximal horizontal and vertical segments, as pairs of lattice points
// (pixel corners). The view strokes them to show the selection.
// An edge counts when at least one of its two pixels lies in `area`, so the
// result is the fragment's true boundary clipped to the closed area: a shape
// running past the area's border shows no line along that border. Each
// segment runs from `a` to `b` with a.x <= b.x and a.y <= b.y. Costs one
// rasterize() of the area grown by one pixel, row by row (O(area.width) memory).
struct Segment {
    Point a;
    Point b;
};
std::vector<Segment> FragmentOutline(const Fragment* fragment, const Rect& area);

// --- Rectangle forms -------------------------------------------------------------------
// Edge form of a rectangle: left and bottom inclusive, right and top exclusive.
struct QVRect {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
    friend bool operator==(const QVRect&, const QVRect&) = default;
};
inline Rect QVRectToRect(const QVRect& r)
{
    return Rect::fromEdges(r.left, r.bottom, r.right, r.top);
}
inline QVRect RectToQVRect(const Rect& r)
{
    return QVRect{r.left(), r.bottom(), r.right(), r.top()};
}

} // namespace pigmenta
