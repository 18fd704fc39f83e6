// Zoom arithmetic and scroll-bar layout of the project view, on plain numbers.

#include "view/zoom_math.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pigmenta;

namespace {

ZoomRatio ratio(int n)
{
    // A zoom of n in units of kZoomUnit.
    return ZoomRatio{n, kZoomUnit};
}

} // namespace

TEST(ViewZoomMath, ZoomOutHalvesDownToThreePointOnePercent)
{
    // A default ratio is the starting zoom from which the halving begins.
    ZoomRatio z;
    // Integer halving: 125/2 gives 62 and 62/2 gives 31.
    const std::vector<int> expected = {500, 250, 125, 62, 31};
    for (int want : expected) {
        ASSERT_TRUE(zoomOut(z));
        EXPECT_EQ(z.numerator, want);
    }
    // The step below 31 is refused and leaves the ratio unchanged.
    EXPECT_FALSE(zoomOut(z));
    EXPECT_EQ(z, ratio(31));
    EXPECT_EQ(z.denominator, kZoomUnit);
}

TEST(ViewZoomMath, ZoomInStopsBeforeContentPasses31999)
{
    struct Case {
        QSize image;
        std::vector<int> accepted; // numerators reached, in order
    };
    const Case cases[] = {
        {{4000, 3000}, {2000, 4000}}, // 8000×6000, 16000×12000; 32000 refused
        {{1000, 8000}, {2000}},       // the height trips first
        {{15999, 1}, {2000}},         // 31998 is still allowed
        {{16000, 1}, {}},             // 32000 is not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.image.width() << "x" << c.image.height());
        ZoomRatio z;
        std::vector<int> reached;
        // The limit of 20 iterations stops the loop even if zoomIn never refused.
        for (int i = 0; i < 20 && zoomIn(z, c.image); ++i)
            reached.push_back(z.numerator);
        EXPECT_EQ(reached, c.accepted);
        const ZoomRatio before = z;
        // One more step after the last accepted one must fail and leave the ratio as it was.
        EXPECT_FALSE(zoomIn(z, c.image));
        EXPECT_EQ(z, before); // a refused step changes nothing
        const QSize content = contentSize(c.image, z);
        EXPECT_LE(content.width(), kMaxContentSize);
        EXPECT_LE(content.height(), kMaxContentSize);
    }
    // A one-pixel picture doubles 14 times, to 16384 pixels; 32768 is refused.
    ZoomRatio z;
    int steps = 0;
    // 2^14 = 16384 is accepted and 2^15 = 32768 is refused; 40 only bounds the loop.
    while (steps < 40 && zoomIn(z, QSize(1, 1)))
        ++steps;
    EXPECT_EQ(steps, 14);
    EXPECT_EQ(contentSize(QSize(1, 1), z), QSize(16384, 16384));
}

TEST(ViewZoomMath, FitToWindowFitsTheTighterAxis)
{
    struct Case {
        QSize image;
        QSize client;
        bool fits;
        int numerator;
    };
    // The smaller of the two axis ratios is taken, truncated to thousandths. 400×300 in 800×400:
    // 800/400 gives 2000 and 400/300 gives 1333, so 1333. 4000×3000 in 1600×1000: 400 against 333,
    // so 333. 100000×1 in 10×10 would give 0 and is raised to 1.
    const Case cases[] = {
        {{400, 300}, {800, 400}, true, 1333}, // W·ch < cw·H: the height fits
        {{400, 300}, {200, 400}, true, 500},  // the width fits
        {{400, 300}, {800, 600}, true, 2000}, // equal ratios take the width rule
        {{4000, 3000}, {1600, 1000}, true, 333}, {{100000, 1}, {10, 10}, true, 1}, // never below 1
        {{0, 0}, {800, 600}, false, 777}, // no picture: unchanged
        {{400, 300}, {0, 600}, false, 777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.image.width() << "x" << c.image.height() << " in "
                                        << c.client.width() << "x" << c.client.height());
        // Starting from 777 shows that a refused fit leaves the ratio unchanged.
        ZoomRatio z = ratio(777);
        EXPECT_EQ(fitToWindow(z, c.image, c.client), c.fits);
        EXPECT_EQ(z.numerator, c.numerator);
        // The numerator-1 case is skipped because the raised zoom overflows the client: 100000 at
        // 1/1000 is 100 wide.
        if (c.fits && c.numerator > 1) {
            const QSize content = contentSize(c.image, z);
            EXPECT_LE(content.width(), c.client.width());
            EXPECT_LE(content.height(), c.client.height());
        }
    }
}

TEST(ViewZoomMath, PositionSurvivesAZoomInImagePixels)
{
    // A scroll position of 150 at zoom 500 is 300 image pixels; restoring it at zoom 2000 gives
    // 600.
    const QPoint saved = savePosition(QPoint(150, 75), ratio(500));
    EXPECT_EQ(saved, QPoint(300, 150));
    EXPECT_EQ(restorePosition(saved, ratio(2000)), QPoint(600, 300));
    // At unit zoom, saving and restoring gives the same position.
    EXPECT_EQ(restorePosition(savePosition(QPoint(99, 7), ratio(1000)), ratio(1000)),
              QPoint(99, 7));
}

TEST(ViewZoomMath, ImageOriginIsTheLowerLeftCornerOfTheContent)
{
    const QSize image(40, 30);
    const int zooms[] = {31, 125, 333, 1000, 1333, 4000};
    const QPoint scrolls[] = {{0, 0}, {-100, -50}, {7, 13}};
    for (int n : zooms)
        for (QPoint s : scrolls) {
            SCOPED_TRACE(testing::Message() << "n=" << n << " s=" << s.x() << "," << s.y());
            const QSize content = contentSize(image, ratio(n));
            // The origin lies at the content's left edge and bottom, shifted by the scroll; the
            // opposite corner lies at the content's width and at row 0.
            EXPECT_EQ(imageToWindow(QPoint(0, 0), image.height(), ratio(n), s),
                      QPoint(-s.x(), content.height() - s.y()));
            EXPECT_EQ(
                imageToWindow(QPoint(image.width(), image.height()), image.height(), ratio(n), s),
                QPoint(content.width() - s.x(), -s.y()));
        }
}

TEST(ViewZoomMath, PointConversionsRoundTrip)
{
    const int H = 30;
    const QPoint s(-17, 9);
    // Image -> window -> image is exact at whole-number zooms ...
    for (int n : {1000, 2000, 3000, 8000})
        for (int x = -2; x <= 42; x += 4)
            for (int y = -2; y <= 32; y += 3) {
                const QPoint p(x, y);
                EXPECT_EQ(windowToImage(imageToWindow(p, H, ratio(n), s), H, ratio(n), s), p)
                    << "n=" << n << " p=" << x << "," << y;
            }
    // ... and window -> image -> window where d/n is whole.
    for (int n : {500, 250, 125})
        for (int a = -30; a <= 60; a += 7)
            for (int b = -30; b <= 60; b += 5) {
                const QPoint w(a, b);
                EXPECT_EQ(imageToWindow(windowToImage(w, H, ratio(n), s), H, ratio(n), s), w)
                    << "n=" << n << " w=" << a << "," << b;
            }
}

TEST(ViewZoomMath, WindowPixelsMapToTheImagePixelUnderThem)
{
    const int H = 10;
    struct Case {
        int n;
        QPoint window;
        QPoint pixel;
    };
    // At 1000 and height 10, window row 0 is image row 9. At 2000 window column 5 falls in image
    // column 2. At 4000 window -1 must floor to -1, not truncate to 0.
    const Case cases[] = {
        {1000, {0, 0}, {0, 9}}, // top-left window pixel: top row of the picture
        {1000, {3, 9}, {3, 0}}, // bottom window row: image row 0
        {2000, {5, 19}, {2, 0}},  {2000, {5, 0}, {2, 9}},
        {4000, {-1, 0}, {-1, 9}}, // left of the picture: outside, not column 0
        {4000, {0, -1}, {0, 10}}, // above the picture: outside, not the top row
        {500, {2, 4}, {4, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowPixelToImage(c.window, H, ratio(c.n), QPoint()), c.pixel)
            << "n=" << c.n << " w=" << c.window.x() << "," << c.window.y();
}

TEST(ViewZoomMath, RectangleConversions)
{
    const int H = 10;
    // Rows count upwards in the image and downwards in the window.
    EXPECT_EQ(imageToWindow(QRect(1, 2, 3, 4), H, ratio(2000), QPoint(5, 7)), QRect(-3, 1, 6, 8));
    EXPECT_EQ(windowToImage(QRect(-3, 1, 6, 8), H, ratio(2000), QPoint(5, 7)), QRect(1, 2, 3, 4));
    for (int n : {1000, 2000, 5000}) {
        const QRect r(3, 1, 5, 6);
        EXPECT_EQ(
            windowToImage(imageToWindow(r, H, ratio(n), QPoint(-4, 2)), H, ratio(n), QPoint(-4, 2)),
            r)
            << "n=" << n;
    }
    // Zoomed out every pixel still owns at least one window pixel, so that
    // invalidating an edited pixel repaints it.
    for (int n : {500, 333, 125, 62, 31})
        for (int x = 0; x < 40; ++x) {
            // Even at 31 a single pixel maps to a non-empty window rectangle.
            const QRect w = imageToWindow(QRect(x, x % H, 1, 1), H, ratio(n), QPoint());
            EXPECT_FALSE(w.isEmpty()) << "n=" << n << " x=" << x;
            // ... and the window rectangle maps back over the pixel.
            EXPECT_TRUE(windowToImage(w, H, ratio(n), QPoint()).contains(x, x % H))
                << "n=" << n << " x=" << x;
        }
}

TEST(ViewScrollBars, LayoutTable)
{
    struct Case {
        const char* what;
        QSize content;
        bool centre;
        QPoint position;
        bool horizontal, vertical;
        QPoint maximum;
        QPoint expected;
    };
    const QSize client(500, 400), bar(15, 15);
    // Narrow and tall: the vertical bar leaves 485 across, so the maximum x is 300 − 485 = -185
    // and centring gives -92. In the 490-wide case the content fits 500 but not 485, so the
    // horizontal bar is forced in. 495×395 fits the whole client, since no bar is needed. A
    // negative position is clamped to 0 on an axis that scrolls.
    const Case cases[] = {
        {"small, centred", {300, 200}, true, {0, 0}, false, false, {-200, -200}, {-100, -100}},
        {"small, not centred", {300, 200}, false, {30, 40}, false, false, {-200, -200}, {0, 0}},
        {"narrow and tall", {300, 1000}, true, {0, 50}, false, true, {-185, 600}, {-92, 50}},
        {"vertical bar forces horizontal", {490, 1000}, true, {0, 0}, true, true, {5, 615}, {0, 0}},
        {"horizontal bar forces vertical", {600, 390}, true, {0, 0}, true, true, {115, 5}, {0, 0}},
        {"fits though both exceed client less a bar",
         {495, 395},
         true,
         {0, 0},
         false,
         false,
         {-5, -5},
         {-2, -2}},
        {"clamped to the largest position",
         {1000, 1000},
         true,
         {900, 700},
         true,
         true,
         {515, 615},
         {515, 615}},
        {"a centred position turns 0 once the axis scrolls",
         {1000, 1000},
         true,
         {-30, -80},
         true,
         true,
         {515, 615},
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScrollBarsLayout l =
            layoutScrollBars(ScrollBarsInput{client, bar, c.content, c.centre, c.position});
        EXPECT_EQ(l.horizontal, c.horizontal);
        EXPECT_EQ(l.vertical, c.vertical);
        EXPECT_EQ(l.maximum, c.maximum);
        EXPECT_EQ(l.position, c.expected);
    }
}

TEST(ViewScrollBars, BarsExactlyWhereTheContentDoesNotFit)
{
    const QSize client(200, 150), bar(12, 14);
    for (int w = 150; w <= 260; w += 3)
        for (int h = 100; h <= 200; h += 3) {
            SCOPED_TRACE(testing::Message() << w << "x" << h);
            // Position (1000, 1000) lies beyond every maximum, so an axis that scrolls is clamped
            // to its maximum.
            const ScrollBarsLayout l = layoutScrollBars(
                ScrollBarsInput{client, bar, QSize(w, h), true, QPoint(1000, 1000)});
            // A bar is shown exactly when the space left beside the other bar is too small.
            EXPECT_EQ(l.horizontal, w > l.available.width());
            EXPECT_EQ(l.vertical, h > l.available.height());
            EXPECT_EQ(l.available.width(), client.width() - (l.vertical ? bar.width() : 0));
            EXPECT_EQ(l.available.height(), client.height() - (l.horizontal ? bar.height() : 0));
            if (!l.horizontal) {
                EXPECT_LE(l.position.x(), 0);
            } else {
                // With a horizontal bar the x position is the content width minus the available
                // width.
                EXPECT_EQ(l.position.x(), w - l.available.width());
            }
            if (!l.vertical) {
                EXPECT_LE(l.position.y(), 0);
            }
        }
}
