#pragma once
// The concrete fragment kinds behind fragment.h. Internal to the fragment
// files: callers create fragments through the Create... calls only.

#include "pattern/imaging/fragment.h"

#include <cstdint>
#include <vector>

namespace pigmenta {

// Outside `box` a shape (inversion not applied) is constant: it covers
// everything there when `outside` is true, nothing otherwise. Lets a complex
// fragment skip the parts of an area where a child cannot change anything.
struct ShapeSupport {
    Rect box;
    bool outside = false;
};
ShapeSupport shapeSupport(const Fragment& fragment);

// Floor and ceiling of a / b for b > 0.
inline int64_t floorDiv(int64_t a, int64_t b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
inline int64_t ceilDiv(int64_t a, int64_t b)
{
    return -floorDiv(-a, b);
}

class EmptyFragment final : public Fragment {
public:
    FragmentType type() const override { return FRG_EMPTY; }
    FragmentPtr clone() const override;
    Rect boundRect() const override { return Rect{}; }
    void translate(int, int) override {}

protected:
    bool shapeContains(int, int) const override { return false; }
    void rasterizeRow(int y, int x0, int width, uint8_t* dst) const override;
};

class RectFragment final : public Fragment {
public:
    explicit RectFragment(const Rect& rect) : mRect(rect) {}
    FragmentType type() const override { return FRG_RECT; }
    FragmentPtr clone() const override;
    Rect boundRect() const override { return mRect.isEmpty() ? Rect{} : mRect; }
    void translate(int dx, int dy) override { mRect = mRect.translated(dx, dy); }

protected:
    bool shapeContains(int x, int y) const override { return mRect.contains(x, y); }
    void rasterizeRow(int y, int x0, int width, uint8_t* dst) const override;

private:
    Rect mRect;
};

// Inscribed in its rectangle. Each row's span of pixel centres is worked out
// once, exactly, at construction (O(height) memory), so contains() and the row
// rasterizer read the same table.
class EllipseFragment final : public Fragment {
public:
    explicit EllipseFragment(const Rect& rect);
    FragmentType type() const override { return FRG_ELLIPSE; }
    FragmentPtr clone() const override;
    Rect boundRect() const override { return mBound; }
    void translate(int dx, int dy) override;

protected:
    bool shapeContains(int x, int y) const override;
    void rasterizeRow(int y, int x0, int width, uint8_t* dst) const override;

private:
    struct Span {
        int begin; // first inside column, relative to mRect.x
        int end;   // one past the last; begin == end for an empty row
    };
    Rect mRect;
    Rect mBound;
    std::vector<Span> mSpans; // one per row of mRect, bottom row first
};

// Even-odd rule at pixel centres. Vertices are integers and centres lie on
// half-integer rows, so no scanline passes through a vertex; the crossing of
// an edge with a row is computed exactly in 64-bit integers, so contains() and
// rasterizeRow() agree to the pixel, also for centres exactly on an edge.
class PolygonFragment final : public Fragment {
public:
    PolygonFragment(const Point* points, int count);
    FragmentType type() const override { return FRG_POLYGON; }
    FragmentPtr clone() const override;
    Rect boundRect() const override { return mBound; }
    void translate(int dx, int dy) override;

protected:
    bool shapeContains(int x, int y) const override;
    // O(edges + width): crossings toggle a parity flag per column.
    void rasterizeRow(int y, int x0, int width, uint8_t* dst) const override;

private:
    // A non-horizontal edge, oriented upwards.
    struct Edge {
        int yLo; // rows yLo .. yHi-1 have their centre line crossed
        int yHi;
        int64_t xLo; // x at yLo
        int64_t dx;  // x at yHi minus xLo
    };
    // First column whose centre lies right of the edge's crossing with row y.
    static int64_t firstColumnRightOf(const Edge& e, int y);
    Rect computeBound() const;

    std::vector<Edge> mEdges;
    Rect mBound;
};

// (code, fragment) elements applied in order to an empty region. The support
// and the exact bound are recomputed whenever an element is appended; the
// children cannot change otherwise, since the complex owns them.
class ComplexFragment final : public Fragment {
public:
    struct Element {
        int code;
        FragmentPtr fragment;
    };
    explicit ComplexFragment(std::vector<Element> elements);
    FragmentType type() const override { return FRG_COMPLEX; }
    FragmentPtr clone() const override;
    Rect boundRect() const override { return mBound; }
    void translate(int dx, int dy) override;
    void append(Element element);
    const ShapeSupport& support() const { return mSupport; }

protected:
    bool shapeContains(int x, int y) const override;
    void rasterizeRow(int y, int x0, int width, uint8_t* dst) const override;
    // Children are rasterized over their support box only, in bands of rows,
    // into one scratch buffer; outside the box their constant is applied.
    void rasterizeShape(const Rect& area, uint8_t* dst, int dstStride) const override;

private:
    void update();
    Rect computeBound() const;

    std::vector<Element> mElements;
    ShapeSupport mSupport;
    Rect mBound;
};

// An 8-bit image placed at mOrigin; non-zero pixels are inside.
class MaskFragment final : public Fragment {
public:
    MaskFragment(WA image, Point origin) : mImage(std::move(image)), mOrigin(origin) {}
    FragmentType type() const override { return FRG_MASK; }
    FragmentPtr clone() const override;
    // Scans the image: O(mask area), less when the set pixels reach its edges.
    Rect boundRect() const override;
    void translate(int dx, int dy) override;

    WA& image() { return mImage; }
    const WA& image() const { return mImage; }
    Rect rect() const { return Rect{mOrigin.x, mOrigin.y, mImage.width(), mImage.height()}; }
    // Keeps the sub-image `part` (in image coordinates, inside rect()).
    bool crop(const Rect& part);

protected:
    bool shapeContains(int x, int y) const override;
    void rasterizeRow(int y, int x0, int width, uint8_t* dst) const override;

private:
    WA mImage; // type 8, never null
    Point mOrigin;
};

} // namespace pigmenta
