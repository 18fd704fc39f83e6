/*
 * Tests the fragment shapes: rectangles, ellipses, even-odd polygons, empty and select-all
 * fragments, complex fragments that combine children by add and subtract, and grey masks backed by
 * an image. Most tests build every kind through everyKind(), often also inverted. They check
 * rasterize(), boundRect(), moving, copying, edge distances and FragmentOutline against
 * brute-force answers derived from contains(), which serves as the reference. Ellipses and
 * polygons are also checked against their defining equation and a floating-point ray cast. Random
 * inputs use fixed seeds, so each run sees the same shapes.
 */
#include "pattern/imaging/fragment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <tuple>

using namespace pigmenta;

namespace {

std::vector<uint8_t> raster(const Fragment& f, const Rect& area)
{
    // The buffer starts at 77, which is neither 0 nor 255, so any pixel rasterize leaves unwritten
    // shows up as a mismatch.
    std::vector<uint8_t> buf(size_t(area.width) * size_t(area.height), 77);
    // The stride equals the area width, so row j of the result starts at j × width.
    f.rasterize(area, buf.data(), area.width);
    return buf;
}

// Every pixel of `area`: rasterize() must say exactly what contains() says.
void expectRasterIsContains(const Fragment& f, const Rect& area, const std::string& what)
{
    const std::vector<uint8_t> buf = raster(f, area);
    for (int j = 0; j < area.height; ++j)
        for (int i = 0; i < area.width; ++i) {
            const uint8_t want = f.contains(area.x + i, area.y + j) ? 255 : 0;
            ASSERT_EQ(buf[size_t(j) * area.width + i], want)
                << what << " at (" << area.x + i << ", " << area.y + j << ")";
        }
}

// Bounding box of the shape's pixels (inversion undone) found by contains().
Rect shapeBoxByContains(const Fragment& f, const Rect& area)
{
    Rect box;
    for (int y = area.y; y < area.top(); ++y)
        for (int x = area.x; x < area.right(); ++x)
            if (f.contains(x, y) != f.isInverted()) box = box.united(Rect{x, y, 1, 1});
    return box;
}

FragmentPtr inverted(FragmentPtr f)
{
    // Takes ownership and hands the pointer back, so the call can sit inline inside an
    // AddToComplexFrg argument.
    f->setInverted(!f->isInverted());
    return f;
}

FragmentPtr complexOf(FragmentPtr first)
{
    std::vector<std::pair<int, FragmentPtr>> elements;
    // A complex starts from one child added with FRG_ADD, and AddToComplexFrg appends further
    // children.
    elements.emplace_back(FRG_ADD, std::move(first));
    return CreateComplexFrg(std::move(elements));
}

FragmentPtr rectMinusEllipse()
{
    FragmentPtr c = complexOf(CreateRectFrg(Rect{2, 3, 30, 20}));
    // The ellipse, x 8..21 and y 7..17, lies wholly inside the rectangle, x 2..31 and y 3..22. The
    // complex's bound is therefore the rectangle's.
    EXPECT_TRUE(AddToComplexFrg(c.get(), CreateEllipticFrg(Rect{8, 7, 14, 11}), FRG_SUBTRACT));
    return c;
}

// A five-pointed star drawn in one stroke: its pentagon centre is crossed twice.
FragmentPtr pentagram(int cx, int cy, int r)
{
    std::vector<Point> pts;
    for (int k = 0; k < 5; ++k) {
        // Stepping the angle by 4π/5 visits every second vertex of a regular pentagon, so
        // consecutive edges cross. Starting at π/2 puts the first point at (cx, cy + r).
        const double a = std::numbers::pi / 2 + k * 4 * std::numbers::pi / 5;
        pts.push_back(
            Point{cx + int(std::lround(r * std::cos(a))), cy + int(std::lround(r * std::sin(a)))});
    }
    return CreatePolygonFrg(pts.data(), int(pts.size()));
}

FragmentPtr blobMask(std::mt19937& rng, const Rect& where)
{
    FragmentPtr mask = CreateEmptyMask(where);
    WA& img = *GetMaskWA(mask.get());
    std::uniform_int_distribution<int> px(0, where.width - 1), py(0, where.height - 1);
    for (int k = 0; k < 6; ++k) {
        // Six rectangles at random positions are clipped to the mask. Their width and height are 1
        // plus half a random coordinate, so the width ranges from 1 up to about half the mask's
        // width, and likewise for height.
        const int x = px(rng), y = py(rng), w = 1 + px(rng) / 2, h = 1 + py(rng) / 2;
        for (int j = y; j < std::min(y + h, where.height); ++j)
            for (int i = x; i < std::min(x + w, where.width); ++i)
                img.rowWrite(j)[i] = uint8_t(1 + (i * j) % 255);
    }
    return mask;
}

struct Kind {
    const char* name;
    std::function<FragmentPtr()> make;
};

Kind rectKind(const char* name, Rect r)
{
    // Capturing by value lets make() build a fresh fragment on each call, so a test may invert or
    // move its own instance.
    return {name, [r] { return CreateRectFrg(r); }};
}

Kind ellipseKind(const char* name, Rect r)
{
    return {name, [r] { return CreateEllipticFrg(r); }};
}

Kind polygonKind(const char* name, std::vector<Point> p)
{
    return {name, [p] { return CreatePolygonFrg(p.data(), int(p.size())); }};
}

// Every kind, with the awkward cases of each: flat and thin ellipses, even and
// odd sizes, concave and self-crossing outlines, inverted and nested children.
std::vector<Kind> everyKind()
{
    return {
        {"empty", [] { return CreateEmptyFrg(0); }},
        rectKind("rect", Rect{-3, 4, 7, 5}),
        rectKind("one-pixel rect", Rect{0, 0, 1, 1}),
        rectKind("empty rect", Rect{5, 5, 0, 4}),
        ellipseKind("ellipse odd", Rect{1, 2, 13, 9}),
        ellipseKind("ellipse even", Rect{-4, -2, 16, 10}),
        ellipseKind("ellipse flat", Rect{0, 0, 21, 2}),
        ellipseKind("ellipse thin", Rect{3, 1, 2, 17}),
        ellipseKind("ellipse dot", Rect{3, 3, 1, 1}),
        polygonKind("triangle", {{0, 0}, {17, 3}, {5, 14}}),
        polygonKind("concave", {{0, 0}, {12, 0}, {12, 10}, {6, 3}, {0, 10}}),
        {"star", [] { return pentagram(10, 10, 9); }},
        {"rect minus ellipse", rectMinusEllipse},
        {"complex with inverted child",
         [] {
             FragmentPtr c = complexOf(CreateEllipticFrg(Rect{0, 0, 20, 16}));
             // The inverted rectangle covers everything outside x 4..11 and y 4..33. Subtracting
             // it keeps only the ellipse pixels inside that rectangle.
             AddToComplexFrg(c.get(), inverted(CreateRectFrg(Rect{4, 4, 8, 30})), FRG_SUBTRACT);
             return c;
         }},
        {"nested complex",
         [] {
             // rect minus (not (rect minus ellipse)): the inner one's bound must move too.
             FragmentPtr c = complexOf(CreateRectFrg(Rect{-6, 0, 30, 12}));
             AddToComplexFrg(c.get(), inverted(rectMinusEllipse()), FRG_SUBTRACT);
             return c;
         }},
        {"mask",
         [] {
             // A fresh generator with the same seed on each call makes every make() return an
             // identical mask.
             std::mt19937 rng(7);
             return blobMask(rng, Rect{-5, 3, 19, 11});
         }},
        {"mask of an ellipse",
         [] {
             FragmentPtr e = CreateEllipticFrg(Rect{0, 0, 15, 9});
             // The mask's rectangle covers rows 1..10 while the ellipse spans rows 0..8, so the
             // mask holds a clipped part of it.
             return CreateMaskIndirect(e.get(), Rect{2, 1, 10, 10});
         }},
    };
}

} // namespace

TEST(Fragment, RasterizeAgreesWithContainsAndBoundIsTight)
{
    for (const Kind& kind : everyKind()) {
        for (bool inv : {false, true}) {
            FragmentPtr f = kind.make();
            ASSERT_TRUE(f) << kind.name;
            f->setInverted(inv);
            const std::string what = std::string(kind.name) + (inv ? " inverted" : "");
            // This area extends past every shape in everyKind(), so the box that contains() finds
            // over it is the whole shape's box.
            const Rect area{-12, -10, 60, 50};
            expectRasterIsContains(*f, area, what);
            // Unaligned sub-areas and single rows check the offsets.
            expectRasterIsContains(*f, Rect{3, 2, 5, 9}, what);
            expectRasterIsContains(*f, Rect{-1, 6, 31, 1}, what);
            // Even for inverted kinds boundRect must be the finite box that shapeBoxByContains
            // reports.
            EXPECT_EQ(f->boundRect(), shapeBoxByContains(*f, area)) << what;
        }
    }
}

TEST(Fragment, EllipseMatchesTheInscribedEllipseEquation)
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> pos(-20, 20), size(1, 40);
    for (int n = 0; n < 200; ++n) {
        const Rect r{pos(rng), pos(rng), size(rng), size(rng)};
        FragmentPtr e = CreateEllipticFrg(r);
        // Semi-axes are half the rectangle's sides and pixels are sampled at their centres. For r
        // = {0,0,4,2} the centre is (2,1), and pixel (0,0) gives u = −0.75, v = −0.5, q = 0.8125 <
        // 1: inside.
        const double cx = r.x + r.width / 2.0, cy = r.y + r.height / 2.0;
        // top() and right() are exclusive ends, so these inclusive loops also cover one pixel
        // beyond the rectangle on every side.
        for (int y = r.y - 1; y <= r.top(); ++y)
            for (int x = r.x - 1; x <= r.right(); ++x) {
                const double u = (x + 0.5 - cx) / (r.width / 2.0),
                             v = (y + 0.5 - cy) / (r.height / 2.0);
                const double q = u * u + v * v;
                if (std::abs(q - 1) < 1e-9) continue; // on the curve: either answer is fair
                ASSERT_EQ(e->contains(x, y), q < 1) << r.x << "," << r.y << " " << r.width << "x"
                                                    << r.height << " at " << x << "," << y;
            }
    }
}

TEST(Fragment, PolygonFollowsEvenOddAtPixelCentres)
{
    // Reference: a ray cast in floating point, skipping centres on an edge.
    const auto rayCast = [](const std::vector<Point>& p, double px, double py, bool& onEdge) {
        bool in = false;
        onEdge = false;
        // j trails i by one, starting at the last vertex, so the closing edge is visited too.
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            const double xi = p[i].x, yi = p[i].y, xj = p[j].x, yj = p[j].y;
            // A zero cross product puts the point on the edge's line, and the range checks
            // restrict that to the segment itself.
            const double cross = (xj - xi) * (py - yi) - (yj - yi) * (px - xi);
            if (std::abs(cross) < 1e-9 && px >= std::min(xi, xj) && px <= std::max(xi, xj) &&
                py >= std::min(yi, yj) && py <= std::max(yi, yj))
                onEdge = true;
            // The loop counts edges that straddle the horizontal through py and cross it right of
            // px. The half-open test (yi > py) counts a vertex shared by two edges once.
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    };
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> coord(-15, 25), count(3, 12);
    for (int n = 0; n < 150; ++n) {
        // There are 3 to 12 random vertices in −15..25, often self-crossing. The scan over −16..26
        // also covers pixels just outside.
        std::vector<Point> pts(size_t(count(rng)));
        for (Point& p : pts)
            p = Point{coord(rng), coord(rng)};
        FragmentPtr poly = CreatePolygonFrg(pts.data(), int(pts.size()));
        for (int y = -16; y <= 26; ++y)
            for (int x = -16; x <= 26; ++x) {
                bool onEdge;
                const bool want = rayCast(pts, x + 0.5, y + 0.5, onEdge);
                if (onEdge) continue; // on an edge: either answer is fair
                ASSERT_EQ(poly->contains(x, y), want) << "polygon " << n << " at " << x << "," << y;
            }
    }

    // A star drawn in one stroke: its middle pentagon is crossed twice, so it
    // is outside (a non-zero rule would fill it); the points are inside.
    FragmentPtr star = pentagram(50, 50, 40);
    EXPECT_FALSE(star->contains(50, 50));
    EXPECT_FALSE(star->contains(50, 58));
    // With r = 40 the inner pentagon's edge in the +y direction lies about 0.31 × 40 ≈ 12.4 from
    // the centre. Pixel centre y 58.5 is inside it, while 66.5 and 85.5 fall in the arm that
    // reaches y 90.
    EXPECT_TRUE(star->contains(50, 66));
    EXPECT_TRUE(star->contains(50, 85));
}

TEST(Fragment, PolygonOfRectangleCornersIsThatRectangle)
{
    const Rect r{-4, 3, 9, 6};
    const Point ccw[] = {
        {r.left(), r.bottom()}, {r.right(), r.bottom()}, {r.right(), r.top()}, {r.left(), r.top()}};
    const Point cw[] = {
        {r.right(), r.top()}, {r.right(), r.bottom()}, {r.left(), r.bottom()}, {r.left(), r.top()}};
    FragmentPtr rect = CreateRectFrg(r);
    const Rect area{-8, -1, 20, 14};
    for (const Point* pts : {ccw, cw}) {
        FragmentPtr poly = CreatePolygonFrg(pts, 4);
        EXPECT_EQ(raster(*poly, area), raster(*rect, area));
        EXPECT_EQ(poly->boundRect(), r);
    }
}

TEST(Fragment, DegeneratePolygonsCoverNothing)
{
    const Point line[] = {{0, 0}, {10, 7}};
    const Point collinear[] = {{0, 0}, {5, 5}, {10, 10}};
    const Point dot[] = {{3, 3}};
    const std::pair<const Point*, int> cases[] = {
        {line, 2}, {collinear, 3}, {dot, 1}, {nullptr, 0}, {line, 0}};
    for (const auto& [pts, n] : cases) {
        FragmentPtr poly = CreatePolygonFrg(pts, n);
        EXPECT_TRUE(poly->boundRect().isEmpty()) << n;
        const std::vector<uint8_t> buf = raster(*poly, Rect{-2, -2, 15, 15});
        // The count of zeros equals the buffer size only if every pixel was written as 0, so
        // pixels left at 77 fail too.
        EXPECT_EQ(std::count(buf.begin(), buf.end(), 0), int(buf.size())) << n;
    }
}

TEST(Fragment, EmptyAndSelectAll)
{
    // Argument 0 gives an empty fragment and 1 a select-all. Select-all is an inverted empty
    // fragment whose bound stays empty.
    FragmentPtr none = CreateEmptyFrg(0), all = CreateEmptyFrg(1);
    EXPECT_EQ(GetFragmentType(all.get()), FRG_EMPTY);
    EXPECT_TRUE(IsFrgInverted(all.get()));
    EXPECT_TRUE(GetFragmentBoundRect(all.get()).isEmpty());
    // Far-off points up to ±2^28 show that select-all has no finite extent.
    for (Point p : {Point{0, 0}, Point{-100000, 5}, Point{1 << 28, -(1 << 28)}}) {
        EXPECT_FALSE(none->contains(p.x, p.y));
        EXPECT_TRUE(all->contains(p.x, p.y));
    }
    SetFrgInversion(all.get(), false); // "Select All" then "Select Invert"
    const std::vector<uint8_t> buf = raster(*all, Rect{0, 0, 9, 9});
    EXPECT_EQ(std::count(buf.begin(), buf.end(), 0), 81);
}

TEST(FragmentComplex, RectangleWithAnEllipticHole)
{
    FragmentPtr c = rectMinusEllipse();
    FragmentPtr rect = CreateRectFrg(Rect{2, 3, 30, 20}),
                hole = CreateEllipticFrg(Rect{8, 7, 14, 11});
    int holes = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // Each pixel must match the definition of the complex: inside the rectangle and not
            // inside the hole.
            ASSERT_EQ(c->contains(x, y), rect->contains(x, y) && !hole->contains(x, y))
                << x << "," << y;
            holes += hole->contains(x, y);
        }
    // The hole's area is about π × 7 × 5.5 ≈ 121, so over 100 hole pixels shows that the
    // comparison covered real subtraction.
    EXPECT_GT(holes, 100);
    EXPECT_FALSE(c->contains(15, 12)); // the hole's centre
    EXPECT_EQ(c->boundRect(), (Rect{2, 3, 30, 20}));
}

TEST(FragmentComplex, ElementsApplyInOrderWithTheirOwnInversion)
{
    // a covers 0..9 and b covers 5..14, so all four membership combinations occur in the −30..29
    // grid.
    const Rect a{0, 0, 10, 10}, b{5, 5, 10, 10};
    struct Case {
        const char* name;
        FragmentPtr f;
        std::function<bool(bool, bool)> want; // from membership in a and b
    };
    std::vector<Case> cases;
    {
        std::vector<std::pair<int, FragmentPtr>> l;
        l.emplace_back(FRG_ADD, CreateRectFrg(a));
        l.emplace_back(FRG_SUBTRACT, CreateRectFrg(b));
        l.emplace_back(FRG_ADD, CreateRectFrg(b));
        // Children apply in list order, so adding b back after subtracting it gives a ∪ b.
        cases.push_back({"a - b + b", CreateComplexFrg(std::move(l)),
                         [](bool ia, bool ib) { return ia || ib; }});
    }
    {
        FragmentPtr c = complexOf(CreateRectFrg(a));
        AddToComplexFrg(c.get(), CreateRectFrg(b), FRG_ADD);
        AddToComplexFrg(c.get(), CreateRectFrg(b), FRG_SUBTRACT);
        cases.push_back(
            {"a + b - b (appended)", std::move(c), [](bool ia, bool ib) { return ia && !ib; }});
    }
    {
        FragmentPtr c = complexOf(CreateEmptyFrg(1)); // Select All, then subtract
        AddToComplexFrg(c.get(), CreateRectFrg(a), FRG_SUBTRACT);
        cases.push_back({"all - a", std::move(c), [](bool ia, bool) { return !ia; }});
    }
    {
        FragmentPtr c = complexOf(CreateEmptyFrg(1));
        // Subtracting the inverse of b keeps only b, so the result and its bound both equal b.
        AddToComplexFrg(c.get(), inverted(CreateRectFrg(b)), FRG_SUBTRACT);
        cases.push_back({"all - not b", std::move(c), [](bool, bool ib) { return ib; }});
    }
    {
        FragmentPtr inner = complexOf(CreateRectFrg(a));
        AddToComplexFrg(inner.get(), CreateRectFrg(b), FRG_SUBTRACT);
        FragmentPtr c = complexOf(CreateRectFrg(b));
        // a − b excludes b, so its inverse holds all of b, and subtracting that from b leaves
        // nothing, with an empty bound.
        AddToComplexFrg(c.get(), inverted(std::move(inner)), FRG_SUBTRACT);
        cases.push_back({"b - not (a - b)", std::move(c), [](bool, bool) { return false; }});
    }
    for (Case& c : cases) {
        ASSERT_TRUE(c.f) << c.name;
        for (int y = -30; y < 30; ++y)
            for (int x = -30; x < 30; ++x)
                ASSERT_EQ(c.f->contains(x, y), c.want(a.contains(x, y), b.contains(x, y)))
                    << c.name << " at " << x << "," << y;
        expectRasterIsContains(*c.f, Rect{-30, -30, 60, 60}, c.name);
    }
    // Bounds follow the combined shape: infinite once "all" stays in it.
    EXPECT_EQ(cases[2].f->boundRect(), kUnboundedRect);
    EXPECT_EQ(cases[3].f->boundRect(), b);
    EXPECT_TRUE(cases[4].f->boundRect().isEmpty());
}

TEST(FragmentComplex, BandedRasterOfALargeAreaAndRejectedInput)
{
    FragmentPtr c = complexOf(CreateEmptyFrg(1));
    // The bar spans y 100..499 while the area stops at 359, so an unbounded complex is rasterized
    // with parts clipped off on several sides.
    AddToComplexFrg(c.get(), CreateEllipticFrg(Rect{100, 50, 1500, 250}), FRG_SUBTRACT);
    AddToComplexFrg(c.get(), CreateRectFrg(Rect{700, 100, 40, 400}), FRG_ADD);
    expectRasterIsContains(*c, Rect{0, 0, 1700, 360}, "large");

    std::vector<std::pair<int, FragmentPtr>> bad;
    // An operation code the complex does not accept makes CreateComplexFrg return nullptr.
    bad.emplace_back(7, CreateRectFrg(Rect{0, 0, 2, 2}));
    EXPECT_EQ(CreateComplexFrg(std::move(bad)), nullptr);
    FragmentPtr rect = CreateRectFrg(Rect{0, 0, 2, 2});
    // AddToComplexFrg returns false for a non-complex target, a null child or an unknown
    // operation.
    EXPECT_FALSE(AddToComplexFrg(rect.get(), CreateRectFrg(Rect{0, 0, 1, 1}), FRG_ADD));
    EXPECT_FALSE(AddToComplexFrg(c.get(), nullptr, FRG_ADD));
    EXPECT_FALSE(AddToComplexFrg(c.get(), CreateRectFrg(Rect{0, 0, 1, 1}), 3));
}

TEST(Fragment, CopiesAreIndependent)
{
    for (const Kind& kind : everyKind()) {
        FragmentPtr f = kind.make();
        f->setInverted(true);
        // The source is inverted, so the copy must carry the inversion. The copy is then moved,
        // un-inverted and, for masks, has one image pixel changed, and the original must still
        // rasterize as before.
        FragmentPtr copy = CreateFragmentIndirect(f.get());
        const Rect area{-12, -10, 60, 50};
        const std::vector<uint8_t> before = raster(*f, area);
        EXPECT_EQ(raster(*copy, area), before) << kind.name;
        copy->translate(3, -2);
        copy->setInverted(false);
        if (WA* img = GetMaskWA(copy.get())) img->rowWrite(0)[0] ^= 1;
        EXPECT_EQ(raster(*f, area), before) << kind.name;
        EXPECT_TRUE(f->isInverted());
    }
}

TEST(FragmentMask, CoversItsRectangleOnly)
{
    FragmentPtr ellipse = CreateEllipticFrg(Rect{0, 0, 30, 20});
    const Rect part{-4, 5, 20, 30}; // cuts the ellipse and reaches past it
    FragmentPtr mask = CreateMaskIndirect(ellipse.get(), part);
    ASSERT_TRUE(mask);
    EXPECT_EQ(GetFragmentType(mask.get()), FRG_MASK);
    EXPECT_EQ(GetMaskRect(mask.get()), part);
    const WA* img = GetMaskWA(mask.get());
    ASSERT_TRUE(img);
    // The mask is a grey image the size of its rectangle, holding 255 for covered pixels and 0
    // otherwise.
    EXPECT_EQ(img->type(), uint32_t(WA_GREY));
    EXPECT_EQ(img->width(), part.width);
    for (int y = -5; y < 40; ++y)
        for (int x = -10; x < 40; ++x) {
            const bool want = part.contains(x, y) && ellipse->contains(x, y);
            ASSERT_EQ(mask->contains(x, y), want) << x << "," << y;
            if (part.contains(x, y)) {
                // Image rows are indexed from the rectangle's own corner, so row 0 is y = part.y.
                ASSERT_EQ(img->row(y - part.y)[x - part.x], want ? 255 : 0);
            }
        }
    // The bound is the box of covered pixels, which is the ellipse clipped to part, not the mask
    // rectangle itself.
    EXPECT_EQ(mask->boundRect(), shapeBoxByContains(*ellipse, part));

    SetFrgInversion(mask.get(), true); // outside the rectangle is now inside
    EXPECT_TRUE(mask->contains(-100, -100));
    // Inverting leaves the bound at the non-inverted box, as for the other kinds.
    EXPECT_EQ(mask->boundRect(), shapeBoxByContains(*ellipse, part));
}

TEST(FragmentMask, PixelsWrittenThroughItsImage)
{
    FragmentPtr mask = CreateEmptyMask(Rect{10, 20, 8, 6});
    ASSERT_TRUE(mask);
    EXPECT_TRUE(mask->boundRect().isEmpty());
    WA* img = GetMaskWA(mask.get());
    img->rowWrite(0)[2] = 1;   // image pixel (12, 20): row 0 is the bottom row
    img->rowWrite(4)[7] = 200; // (17, 24)
    EXPECT_TRUE(mask->contains(12, 20));
    EXPECT_TRUE(mask->contains(17, 24));
    EXPECT_FALSE(mask->contains(12, 25));
    // The bound runs from (12,20) to (17,24) inclusive: width 17 − 12 + 1 = 6, height 24 − 20 + 1
    // = 5.
    EXPECT_EQ(mask->boundRect(), (Rect{12, 20, 6, 5}));

    // A zero-width mask cannot be created. Non-mask fragments have no image and report an empty
    // mask rectangle.
    EXPECT_EQ(CreateEmptyMask(Rect{0, 0, 0, 5}), nullptr);
    EXPECT_EQ(GetMaskWA(CreateRectFrg(Rect{0, 0, 1, 1}).get()), nullptr);
    EXPECT_TRUE(GetMaskRect(CreateRectFrg(Rect{0, 0, 1, 1}).get()).isEmpty());
}

TEST(FragmentMask, FromAnImageAndCroppedToItsContent)
{
    WA img = WA::create(WA_GREY, 40, 30);
    // Rows 10..16 are painted from x = 5 + y % 3 (5, 6 or 7) to 21. The content box is therefore x
    // 5..21, y 10..16, 17 × 7, which the offset (100, −50) moves to {105, −40, 17, 7}.
    for (int y = 10; y < 17; ++y)
        for (int x = 5 + y % 3; x < 22; ++x)
            img.rowWrite(y)[x] = 9;
    FragmentPtr mask = CreateMaskFromWA(img, Point{100, -50});
    ASSERT_TRUE(mask);
    // The mask shares the image's buffer rather than copying it, so cropping must leave the source
    // pixels as they were.
    EXPECT_TRUE(GetMaskWA(mask.get())->sharesPixelsWith(img));
    EXPECT_EQ(GetMaskRect(mask.get()), (Rect{100, -50, 40, 30}));
    const Rect bound = mask->boundRect();
    EXPECT_EQ(bound, (Rect{105, -40, 17, 7}));
    const Rect area{95, -55, 50, 40};
    const std::vector<uint8_t> before = raster(*mask, area);

    // Cropping shrinks the mask rectangle to the content box without changing which pixels are
    // covered.
    ASSERT_TRUE(CropMaskToBounds(mask.get()));
    EXPECT_EQ(GetMaskRect(mask.get()), bound);
    EXPECT_EQ(mask->boundRect(), bound);
    EXPECT_EQ(raster(*mask, area), before);
    EXPECT_EQ(img.row(10)[7], 9); // the source image is untouched

    FragmentPtr blank = CreateMaskFromWA(WA::create(WA_GREY, 4, 4), Point{});
    // An all-zero image has no content, so cropping fails. A true-colour image and a null image
    // are both refused as mask sources.
    EXPECT_FALSE(CropMaskToBounds(blank.get()));
    EXPECT_EQ(CreateMaskFromWA(WA::create(WA_TRUECOLOR, 4, 4), Point{}), nullptr);
    EXPECT_EQ(CreateMaskFromWA(WA(), Point{}), nullptr);
}

TEST(Fragment, SetOriginMovesEveryKind)
{
    for (const Kind& kind : everyKind()) {
        FragmentPtr f = kind.make();
        const Rect before = f->boundRect();
        const Rect area{-12, -10, 60, 50};
        const std::vector<uint8_t> pixels = raster(*f, area);
        // The new origin is the bound's corner moved by (17, −9), so the shape's bound and pixels
        // must move by that offset.
        const Point to{before.x + 17, before.y - 9};
        SetFragmentOriginPoint(f.get(), to);
        // Kinds with an empty bound, such as the empty fragment and the zero-width rectangle, must
        // stay empty and rasterize unchanged.
        if (before.isEmpty()) {
            EXPECT_TRUE(f->boundRect().isEmpty()) << kind.name;
            EXPECT_EQ(raster(*f, area), pixels) << kind.name;
            continue;
        }
        EXPECT_EQ(GetFragmentOriginPoint(f.get()), to) << kind.name;
        EXPECT_EQ(f->boundRect(), before.translated(17, -9)) << kind.name;
        EXPECT_EQ(raster(*f, area.translated(17, -9)), pixels) << kind.name;
    }
}

TEST(Fragment, UnboundedComplexMovesByTheTravel)
{
    // "Select All" minus a rectangle, then dragged: the hole moves with the mouse.
    FragmentPtr c = complexOf(CreateEmptyFrg(1));
    AddToComplexFrg(c.get(), CreateRectFrg(Rect{10, 10, 5, 5}), FRG_SUBTRACT);
    const Point origin = GetFragmentOriginPoint(c.get());
    SetFragmentOriginPoint(c.get(), Point{origin.x + 20, origin.y - 3});
    // Select-all has no corner, so the move is made relative to the current origin. Moving 20
    // right and 3 down in y carries the hole from x 10..14, y 10..14 to x 30..34, y 7..11.
    EXPECT_EQ(c->boundRect(), kUnboundedRect);
    EXPECT_TRUE(c->contains(10, 10));
    EXPECT_FALSE(c->contains(30, 7));
    EXPECT_FALSE(c->contains(34, 11));
    EXPECT_TRUE(c->contains(35, 11));
    EXPECT_EQ(InitSmoothEdge(c.get()), nullptr); // no finite area to measure
}

namespace {

struct Distances {
    int left, bottom, right, top;
};

// Walks from the cell in each direction, one contains() per step.
Distances bruteDistances(const Fragment& f, const Rect& bound, int x, int y)
{
    // Only cells inside the bound count, matching how inverted fragments are measured within their
    // bound rectangle.
    const auto in = [&](int px, int py) { return bound.contains(px, py) && f.contains(px, py); };
    if (!in(x, y)) return {-1, -1, -1, -1};
    const auto walk = [&](int dx, int dy) {
        int n = 0;
        // n counts the inside cells beyond this one before the first outside cell, so a lone pixel
        // scores 0 in every direction.
        while (in(x + dx * (n + 1), y + dy * (n + 1)))
            ++n;
        return n;
    };
    // The order matches GetDistanceToEdges' outputs: left, bottom (y − 1), right, top (y + 1).
    // Cells outside the shape report −1 in all four.
    return {walk(-1, 0), walk(0, -1), walk(1, 0), walk(0, 1)};
}

void expectDistancesMatch(const Fragment& f, const std::string& what)
{
    EdgeDistancePtr ctx = InitSmoothEdge(&f, 1);
    ASSERT_TRUE(ctx) << what;
    const Rect b = f.boundRect();
    // Queries: wider than the bound on both sides, and a window inside it.
    const std::pair<int, int> windows[] = {{b.x - 3, b.width + 6},
                                           {b.x + b.width / 3, std::max(1, b.width / 3)}};
    for (const auto& [first, width] : windows) {
        std::vector<int> l(static_cast<size_t>(width)), d = l, r = l, t = l;
        for (int y = b.y - 2; y < b.top() + 2; ++y) {
            // The sentinel 12345 shows whether a call for a row outside the bound wrote anything.
            std::fill(l.begin(), l.end(), 12345);
            const int got = GetDistanceToEdges(l.data(), d.data(), r.data(), t.data(), y, first,
                                               width, ctx.get());
            // Rows outside the bound must return 0 and leave the buffers alone, and rows inside
            // must return 1.
            if (y < b.y || y >= b.top()) {
                EXPECT_EQ(got, 0) << what << " row " << y;
                EXPECT_EQ(l[0], 12345) << what << " row " << y << " was written";
                continue;
            }
            ASSERT_EQ(got, 1) << what << " row " << y;
            for (int i = 0; i < width; ++i) {
                const Distances want = bruteDistances(f, b, first + i, y);
                ASSERT_EQ(std::tie(l[i], d[i], r[i], t[i]),
                          std::tie(want.left, want.bottom, want.right, want.top))
                    << what << " at " << first + i << "," << y;
            }
        }
    }
    // EndSmoothEdge releases the context and clears the pointer it was given.
    EndSmoothEdge(ctx);
    EXPECT_FALSE(ctx);
}

} // namespace

TEST(EdgeDistance, MatchesAStepByStepWalkOnRandomBlobs)
{
    std::mt19937 rng(2024);
    for (int n = 0; n < 25; ++n) {
        // Random offsets in −10..9 place the 37 × 23 mask rectangle around the origin, so the
        // blobs straddle both axes.
        FragmentPtr mask = blobMask(rng, Rect{int(rng() % 20) - 10, int(rng() % 20) - 10, 37, 23});
        if (mask->boundRect().isEmpty()) continue;
        expectDistancesMatch(*mask, "blob " + std::to_string(n));
        // The same blob cropped to its content measures the same.
        CropMaskToBounds(mask.get());
        expectDistancesMatch(*mask, "cropped blob " + std::to_string(n));
    }
}

TEST(EdgeDistance, WorksForEveryKind)
{
    for (const Kind& kind : everyKind()) {
        FragmentPtr f = kind.make();
        if (f->boundRect().isEmpty()) {
            // With nothing to measure, InitSmoothEdge gives nullptr, and GetDistanceToEdges with a
            // null context returns 0.
            EXPECT_EQ(InitSmoothEdge(f.get()), nullptr) << kind.name;
            continue;
        }
        expectDistancesMatch(*f, kind.name);
        f->setInverted(true); // measured inside its bound rectangle
        expectDistancesMatch(*f, std::string(kind.name) + " inverted");
    }
    int a[1], b[1], c[1], d[1];
    EXPECT_EQ(GetDistanceToEdges(a, b, c, d, 0, 0, 1, nullptr), 0);
}

TEST(Outline, IsTheBoundaryOfTheFilledShape)
{
    using Unit = std::tuple<bool, int, int>; // vertical?, lower-left lattice point
    const Rect areas[] = {{-12, -10, 60, 50}, {4, 5, 9, 7}, {-1, 8, 40, 3}};
    for (const Kind& kind : everyKind()) {
        for (bool inv : {false, true}) {
            FragmentPtr f = kind.make();
            f->setInverted(inv);
            for (const Rect& area : areas) {
                const std::string what = std::string(kind.name) + (inv ? " inverted" : "");
                // Brute force: every unit edge with a pixel of the area on one side
                // and a different membership on the other.
                std::set<Unit> want;
                // Horizontal unit edges lie on lattice rows area.y through area.top(), between
                // pixel rows y − 1 and y, and one is wanted wherever membership differs across it.
                // Vertical edges are found the same way up to area.right().
                for (int y = area.y; y <= area.top(); ++y)
                    for (int x = area.x; x < area.right(); ++x)
                        if (f->contains(x, y - 1) != f->contains(x, y)) want.insert({false, x, y});
                for (int y = area.y; y < area.top(); ++y)
                    for (int x = area.x; x <= area.right(); ++x)
                        if (f->contains(x - 1, y) != f->contains(x, y)) want.insert({true, x, y});

                std::set<Unit> got;
                const std::vector<Segment> segs = FragmentOutline(f.get(), area);
                for (const Segment& s : segs) {
                    const bool vertical = s.a.x == s.b.x;
                    // Segments must be axis-aligned and run from the lower to the higher
                    // coordinate.
                    ASSERT_TRUE(vertical ? s.a.y < s.b.y : (s.a.y == s.b.y && s.a.x < s.b.x))
                        << what;
                    const int len = vertical ? s.b.y - s.a.y : s.b.x - s.a.x;
                    for (int k = 0; k < len; ++k) {
                        const Unit u{vertical, s.a.x + (vertical ? 0 : k),
                                     s.a.y + (vertical ? k : 0)};
                        // Each segment is split into unit edges, and a failed insert means two
                        // segments overlap.
                        ASSERT_TRUE(got.insert(u).second) << what << ": unit edge listed twice";
                    }
                }
                ASSERT_EQ(got, want) << what << " area " << area.x << "," << area.y;
                // Maximal: no segment could be extended along its line.
                for (const Segment& s : segs) {
                    const bool vertical = s.a.x == s.b.x;
                    // A segment is maximal when neither the unit edge just before its start nor
                    // the one starting at its end is listed.
                    const Unit before{vertical, s.a.x - (vertical ? 0 : 1),
                                      s.a.y - (vertical ? 1 : 0)};
                    EXPECT_FALSE(got.count(before) || got.count(Unit{vertical, s.b.x, s.b.y}))
                        << what;
                }
            }
        }
    }
    // A null fragment or a zero-width area yields no segments.
    EXPECT_TRUE(FragmentOutline(nullptr, Rect{0, 0, 5, 5}).empty());
    EXPECT_TRUE(FragmentOutline(CreateRectFrg(Rect{0, 0, 3, 3}).get(), Rect{0, 0, 0, 5}).empty());
}
