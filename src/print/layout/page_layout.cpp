/*
 * Maps paper and resolution indices to sizes, and page numbers of an n x n job to image parts,
 * sheet rectangles, page map squares, drawing bands and colour key entries. All of it is
 * arithmetic on the arguments. pagePart and pictureRect both go through pageCell, so a page's part
 * and its place on the sheet agree.
 */
#include "print/layout/page_layout.h"

#include <algorithm>
#include <cassert>

namespace pigmenta {

namespace {

// The order gives the paper indices; index 3, A4, is the fallback for an out-of-range index.
constexpr PaperInches kPapers[kPaperCount] = {
    {8.5, 11.0},                           // Letter
    {8.5, 14.0},                           // Legal
    {7.5, 10.5},                           // Executive
    {8.26771653543307, 11.69291338582677}, // A4, 210 x 297 mm
    {5.826771653543307, 8.26771653543307}, // A5, 148 x 210 mm
};
constexpr int kDpi[kResolutionCount] = {150, 300, 600, 1200, 2400, 4800};

} // namespace

PaperInches paperInches(int index, bool landscape)
{
    // Index 0 in landscape gives 11 x 8.5; index 9 gives A4.
    PaperInches p = kPapers[(index >= 0 && index < kPaperCount) ? index : kDefaultPaper];
    if (landscape) std::swap(p.width, p.height);
    return p;
}

int resolutionDpi(int index)
{
    return (index >= 0 && index < kResolutionCount) ? kDpi[index] : 300;
}

PageCell pageCell(int n, int page)
{
    assert(n >= 1 && page >= 1 && page <= n * n);
    // With n = 3, page 5 is column 1, band 1, and page 7 is column 0, band 2, the top.
    return PageCell{(page - 1) % n, (page - 1) / n};
}

int pageOfRowColumn(int n, int row, int column)
{
    assert(row >= 1 && row <= n && column >= 1 && column <= n);
    // With n = 3, row 1, column 1 gives 3 * 2 + 1 = 7, the top band's first page.
    return n * (n - row) + column;
}

Rect pagePart(int width, int height, int n, int page)
{
    const PageCell cell = pageCell(n, page);
    const int partW = width / n, partH = height / n;
    const int x = cell.column * partW, y = cell.band * partH;
    // With width 100 and n = 3, the columns at x 0 and 33 are 33 wide, and the last, at 66, is 34.
    const int w = cell.column == n - 1 ? width - x : partW;
    const int h = cell.band == n - 1 ? height - y : partH;
    return Rect{x, y, w, h};
}

DeviceRect pictureRect(int areaWidth, int areaHeight, int width, int height, int n, int page)
{
    // Every sheet prints at the scale that fits the largest part (the last
    // column's width, the top band's height) to the printable area; smaller
    // parts shrink by regular / largest. Fitting each part on its own would
    // print the sheets of one picture at different scales, and they would
    // no longer join.
    const int64_t W = areaWidth, H = areaHeight;
    const int64_t regularW = width / n, regularH = height / n;
    const int64_t S = width - (n - 1) * regularW, T = height - (n - 1) * regularH;
    if (S <= 0 || T <= 0 || W <= 0 || H <= 0) return DeviceRect{};
    int64_t w, h;
    // Compares aspect ratios without dividing. Take an area of 4000 x 6000 and an image of 1000 x
    // 1000 with n = 3: S = T = 334, so width limits. The last column's part gets 4000 x 4000, and
    // column 0 is 4000 * 333 / 334 = 3988 wide.
    if (S * H < W * T) {
        h = H;
        w = S * H / T;
    } else {
        w = W;
        h = W * T / S;
    }
    const PageCell cell = pageCell(n, page);
    if (cell.column != n - 1) w = w * regularW / S;
    if (cell.band != n - 1) h = h * regularH / T;
    // Regular parts are 0 pixels when the image is smaller than n.
    if (w <= 0 || h <= 0) return DeviceRect{};
    return DeviceRect{(W - w) / 2, (H - h) / 2, w, h};
}

std::vector<DeviceRect> pageMapCells(const DeviceRect& caption, int n)
{
    std::vector<DeviceRect> cells;
    if (n <= 1) return cells;
    const int64_t h = caption.height;
    const int64_t u = h / n;
    const int count = n * n;
    cells.reserve(count);
    // Row i / n, counted from the bottom, sits higher on the device, so page 1 takes the
    // lower-left square. With n = 2 and h = 20, u = 10 and page 1 lies at top + 10.
    for (int i = 0; i < count; ++i)
        cells.push_back(DeviceRect{caption.right() + 2 * h + u * (i % n),
                                   caption.top + u * (n - 1 - i / n), u, u});
    return cells;
}

std::vector<PrintBand> pictureBands(int t, int64_t printedHeight)
{
    std::vector<PrintBand> bands;
    if (t <= 0) return bands;
    // Each band's top is its first row times this one scale, not a running sum, so bands meet
    // without accumulated rounding.
    const double scale = double(printedHeight) / t;
    const auto add = [&](int first, int rows) {
        bands.push_back(PrintBand{first, rows, first * scale, rows * scale});
    };
    const int group = t / 10;
    if (group == 0) {
        add(0, t);
        return bands;
    }
    for (int k = 0; k < 10; ++k)
        add(k * group, group);
    // With t = 25 there are ten bands of 2 rows, then rows 20 ... 24 as the eleventh.
    if (t > 10 * group) add(10 * group, t - 10 * group);
    return bands;
}

KeyLayout keyLayout(int64_t areaWidth, int64_t areaHeight, int dpiX, int dpiY)
{
    KeyLayout k;
    // dpi * 0.4 inches, about 10 mm; that is 240 dots at 600 dpi.
    k.mx = int64_t(dpiX) * 10 / 25;
    k.my = int64_t(dpiY) * 10 / 25;
    k.usableWidth = areaWidth - 2 * k.mx;
    k.swatch = (std::min(areaWidth, areaHeight) - k.mx) / 20;
    k.rowPitch = (areaHeight - 3 * k.my) / kKeyRows;
    k.firstRowTop = 3 * k.mx;
    return k;
}

KeyEntry keyEntry(const KeyLayout& layout, int i)
{
    const int64_t s = layout.swatch;
    const int64_t x = layout.mx + (layout.usableWidth / 2) * (i % 2);
    const int64_t top = layout.firstRowTop + layout.rowPitch * (i / 2);
    KeyEntry e;
    e.symbol = DeviceRect{x, top, s, s};
    e.number = DeviceRect{x + s / 2 - s / 4, top + s / 2 - s / 4, s / 2, s / 2};
    const int64_t swatchLeft = x + 5 * s / 4;
    e.swatch = DeviceRect{swatchLeft, top, s, s};
    e.labelLeft = swatchLeft + s + 10;
    return e;
}

} // namespace pigmenta
