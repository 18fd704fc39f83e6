// Page geometry of printing: pages over a picture, fitting, the page map,
// bands and the colour key's rows.

#include "print/layout/page_layout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pigmenta {
namespace {

TEST(PageLayout, PagesCountFromTheLowerLeft)
{
    struct Case {
        int width, height, n, page;
        Rect part;
    } const cases[] = {
        {100, 80, 1, 1, {0, 0, 100, 80}},
        {100, 80, 2, 1, {0, 0, 50, 40}},   // lower-left quarter
        {100, 80, 2, 2, {50, 0, 50, 40}},  // lower-right
        {100, 80, 2, 3, {0, 40, 50, 40}},  // upper-left
        {100, 80, 2, 4, {50, 40, 50, 40}}, // upper-right
        {1001, 80, 2, 1, {0, 0, 500, 40}}, // the right part holds the extra column
        {1001, 80, 2, 2, {500, 0, 501, 40}},
        {10, 11, 3, 9, {6, 6, 4, 5}}, // last column and top band take the remainder
        {10, 11, 3, 5, {3, 3, 3, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pagePart(c.width, c.height, c.n, c.page), c.part)
            << c.width << "x" << c.height << " n=" << c.n << " page " << c.page;
}

TEST(PageLayout, PartsTileThePictureExactly)
{
    for (int n = 1; n <= kMaxPagesPerSide; ++n) {
        const int w = 997, h = 1013;
        std::vector<int> cover(size_t(w) * h, 0);
        for (int p = 1; p <= n * n; ++p) {
            const Rect r = pagePart(w, h, n, p);
            for (int y = r.y; y < r.top(); ++y)
                for (int x = r.x; x < r.right(); ++x)
                    ++cover[size_t(y) * w + x];
        }
        EXPECT_EQ(std::count(cover.begin(), cover.end(), 1), int64_t(w) * h) << "n=" << n;
    }
}

TEST(PageLayout, OnePageRowAndColumn)
{
    struct Case {
        int n, row, column, page;
    } const cases[] = {
        {2, 1, 2, 4}, // row 1 is the top: upper-right is the last page
        {2, 2, 1, 1}, // bottom-left
        {3, 1, 3, 9}, {3, 3, 3, 3}, {10, 1, 10, 100}, {10, 10, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pageOfRowColumn(c.n, c.row, c.column), c.page);
        const PageCell cell = pageCell(c.n, c.page);
        EXPECT_EQ(cell.column, c.column - 1);
        EXPECT_EQ(cell.band, c.n - c.row);
    }
}

TEST(PageLayout, PaperAndResolution)
{
    // A4 at 300 dots per inch: 2480 x 3507 dots, 620 x 876 pattern pixels at 4 dots each.
    const PaperInches a4 = paperInches(3, false);
    EXPECT_EQ(int(300.0 * a4.width), 2480);
    EXPECT_EQ(int(300.0 * a4.height), 3507);
    EXPECT_EQ(int(300.0 * a4.width) / 4, 620);
    EXPECT_EQ(int(300.0 * a4.height) / 4, 876);
    const PaperInches landscape = paperInches(3, true);
    EXPECT_EQ(landscape.width, a4.height);
    EXPECT_EQ(landscape.height, a4.width);
    EXPECT_EQ(paperInches(7, false).width, a4.width); // unknown paper: A4
    EXPECT_EQ(paperInches(-1, false).height, a4.height);

    const int dpi[][2] = {{0, 150},  {1, 300}, {2, 600},  {3, 1200}, {4, 2400},
                          {5, 4800}, {6, 300}, {17, 300}, {-1, 300}};
    for (const auto& d : dpi)
        EXPECT_EQ(resolutionDpi(d[0]), d[1]) << "index " << d[0];
}

TEST(PageLayout, FitsAndCentresOnePage)
{
    struct Case {
        int areaW, areaH, w, h;
        DeviceRect placed;
    } const cases[] = {
        {2000, 3000, 100, 100, {0, 500, 2000, 2000}}, // width limits
        {2000, 3000, 100, 300, {500, 0, 1000, 3000}}, // height limits
        {2000, 3000, 200, 300, {0, 0, 2000, 3000}},   // same aspect
        {2000, 3000, 3, 1, {0, 1167, 2000, 666}},     // integer division as the device rounds
    };
    for (const Case& c : cases)
        EXPECT_EQ(pictureRect(c.areaW, c.areaH, c.w, c.h, 1, 1), c.placed) << c.w << "x" << c.h;
}

// Over several pages every sheet prints at one scale, whichever side of the
// largest part limits the fit, so the sheets join into one picture.
TEST(PageLayout, SheetsShareOneScale)
{
    const int areaW = 4800, areaH = 6600;
    struct Case {
        int w, h, n;
    } const cases[] = {
        {1001, 1403, 2}, // height limits the fit
        {1403, 1001, 2}, // width limits it
        {629, 877, 10},  // remainders of 9 and 7 pixels on 62 and 87
        {877, 629, 10},
    };
    for (const Case& c : cases) {
        const int last = c.n * c.n;
        const Rect big = pagePart(c.w, c.h, c.n, last);
        const DeviceRect bigRect = pictureRect(areaW, areaH, c.w, c.h, c.n, last);
        const double scaleX = double(bigRect.width) / big.width;
        const double scaleY = double(bigRect.height) / big.height;
        EXPECT_NEAR(scaleX / scaleY, 1.0, 0.002) << c.w << "x" << c.h;
        for (int p = 1; p <= last; ++p) {
            const Rect part = pagePart(c.w, c.h, c.n, p);
            const DeviceRect r = pictureRect(areaW, areaH, c.w, c.h, c.n, p);
            // One device unit of rounding per side.
            EXPECT_NEAR(r.width, part.width * scaleX, 1.0) << c.w << "x" << c.h << " page " << p;
            EXPECT_NEAR(r.height, part.height * scaleY, 1.0) << c.w << "x" << c.h << " page " << p;
            EXPECT_GE(r.left, 0);
            EXPECT_GE(r.top, 0);
            EXPECT_LE(r.right(), areaW);
            EXPECT_LE(r.bottom(), areaH);
            EXPECT_LE(std::abs((areaW - r.right()) - r.left), 1);
        }
    }
}

TEST(PageLayout, EmptyPartsPlaceNothing)
{
    // Ten pages across a picture five pixels wide: the regular parts are empty.
    EXPECT_EQ(pictureRect(1000, 1000, 5, 5, 10, 1), DeviceRect{});
    EXPECT_EQ(pictureRect(0, 1000, 5, 5, 1, 1), DeviceRect{});
    EXPECT_GT(pictureRect(1000, 1000, 5, 5, 10, 100).width, 0); // the remainder part
}

TEST(PageLayout, PageMapShowsPagesAsTheyLie)
{
    const DeviceRect caption{40, 20, 300, 30};
    const std::vector<DeviceRect> cells = pageMapCells(caption, 2);
    ASSERT_EQ(cells.size(), 4u);
    // u = 15; the map starts 2 h = 60 right of the caption's right edge (340).
    EXPECT_EQ(cells[0], (DeviceRect{400, 35, 15, 15})); // page 1: lower-left
    EXPECT_EQ(cells[1], (DeviceRect{415, 35, 15, 15})); // page 2: lower-right
    EXPECT_EQ(cells[2], (DeviceRect{400, 20, 15, 15})); // page 3: upper-left
    EXPECT_EQ(cells[3], (DeviceRect{415, 20, 15, 15}));
    EXPECT_TRUE(pageMapCells(caption, 1).empty());
    EXPECT_EQ(pageMapCells(caption, 10).size(), 100u);
}

TEST(PageLayout, BandsCoverThePartWithoutSeams)
{
    struct Case {
        int t;
        int64_t height;
        size_t bands;
    } const cases[] = {
        {1000, 3000, 10}, {1005, 3000, 11}, {1009, 2999, 11}, {7, 700, 1}, {10, 33, 10},
    };
    for (const Case& c : cases) {
        const std::vector<PrintBand> bands = pictureBands(c.t, c.height);
        ASSERT_EQ(bands.size(), c.bands) << c.t;
        int row = 0;
        double top = 0;
        for (const PrintBand& b : bands) {
            EXPECT_EQ(b.firstRow, row);
            EXPECT_DOUBLE_EQ(b.top, top);
            row += b.rows;
            top += b.height;
        }
        // Every row is drawn, the last band ends at the picture's bottom (the
        // rows left over are never dropped, even when the printed height is a
        // multiple of ten).
        EXPECT_EQ(row, c.t);
        EXPECT_NEAR(top, double(c.height), 1e-6);
    }
}

TEST(PageLayout, ColorKeyRowsAlternateBetweenTwoColumns)
{
    // A4 printable area at 600 dots per inch.
    const int64_t W = 4800, H = 6814;
    const KeyLayout k = keyLayout(W, H, 600, 600);
    EXPECT_EQ(k.mx, 240);
    EXPECT_EQ(k.my, 240);
    EXPECT_EQ(k.usableWidth, W - 480);
    EXPECT_EQ(k.swatch, (W - 240) / 20);
    EXPECT_EQ(k.rowPitch, (H - 720) / 16);
    EXPECT_EQ(k.firstRowTop, 720);

    const KeyEntry c0 = keyEntry(k, 0), c1 = keyEntry(k, 1), c31 = keyEntry(k, 31);
    EXPECT_EQ(c0.symbol.left, k.mx);
    EXPECT_EQ(c1.symbol.left, k.mx + k.usableWidth / 2);
    EXPECT_EQ(c0.symbol.top, c1.symbol.top);
    EXPECT_EQ(c31.symbol.left, c1.symbol.left);                 // right column
    EXPECT_EQ(c31.symbol.top, k.firstRowTop + 15 * k.rowPitch); // sixteenth row
    EXPECT_LE(c31.symbol.bottom(), H);
    // The number glyph is half the square, centred in it.
    EXPECT_EQ(c0.number.width, k.swatch / 2);
    EXPECT_EQ(c0.number.left - c0.symbol.left, c0.symbol.right() - c0.number.right());
    // The swatch follows the symbol a quarter square apart; the label 10 units after.
    EXPECT_EQ(c0.swatch.left, c0.symbol.left + 5 * k.swatch / 4);
    EXPECT_EQ(c0.labelLeft, c0.swatch.right() + 10);
    EXPECT_LT(c0.labelLeft, c1.symbol.left);
}

} // namespace
} // namespace pigmenta
