#pragma once
// Page geometry of printing: which part of an image each page shows, where it
// lands on the sheet, the caption's page map and the colour key's rows.
//
// Pure arithmetic over numbers, shared by the printer, the preview and the PDF
// writer. Nothing here assumes the page content is a bitmap: a part is a
// rectangle of image pixels and its place on the page a rectangle of device
// units, so a traced (vector) pattern maps through the same rectangles.
//
// Units: image pixels with rows counted upwards from the bottom row (as every
// image of the system); device units (printer dots) with y counted downwards
// from the top-left corner of the printable area.

#include "pattern/imaging/geometry.h"

#include <cstdint>
#include <vector>

namespace pigmenta {

// --- paper and resolution ------------------------------------------------------
inline constexpr int kPaperCount = 5;       // Letter, Legal, Executive, A4, A5
inline constexpr int kDefaultPaper = 3;     // A4
inline constexpr int kResolutionCount = 6;  // 150 ... 4800 dots per inch
inline constexpr int kMaxPagesPerSide = 10; // 10 x 10 pages

struct PaperInches {
    double width = 0;
    double height = 0;
};
// Paper `index` (0 ... 4; anything else is A4) in inches, swapped for landscape.
PaperInches paperInches(int index, bool landscape);
// Resolution `index` (0 ... 5) in dots per inch; anything else is 300.
int resolutionDpi(int index);

// --- pages over a picture ---------------------------------------------------------
// Page p (1 ... n*n) of an n x n job: column 0 is the left, band 0 the bottom.
struct PageCell {
    int column = 0;
    int band = 0;
    friend bool operator==(const PageCell&, const PageCell&) = default;
};
PageCell pageCell(int n, int page);
// The page a "One page" choice prints: `row` counted from the top, both 1-based.
int pageOfRowColumn(int n, int row, int column);
// The part of a width x height image that page `page` shows: equal parts of
// floor(size / n), the last column and the top band taking the remainder.
Rect pagePart(int width, int height, int n, int page);

// Device rectangle, y downwards.
struct DeviceRect {
    int64_t left = 0;
    int64_t top = 0;
    int64_t width = 0;
    int64_t height = 0;
    int64_t right() const { return left + width; }
    int64_t bottom() const { return top + height; }
    friend bool operator==(const DeviceRect&, const DeviceRect&) = default;
};

// Where page `page` of an n x n job over a width x height image lands inside a
// printable area of areaWidth x areaHeight device units, centred. All sheets
// of a job share one scale: the one that fits the largest part (the last
// column and the top band take the remainder pixels) to the area.
DeviceRect pictureRect(int areaWidth, int areaHeight, int width, int height, int n, int page);

// The page map beside the caption: one square of side floor(h / n) per page,
// laid out as the pages lie on the picture (page 1 lower-left), starting
// 2 h right of the caption. Index i holds page i + 1. Empty when n == 1.
std::vector<DeviceRect> pageMapCells(const DeviceRect& caption, int n);

// A picture part drawn in horizontal bands: `rows` image rows counted from the
// TOP of the part go to `height` device rows starting `top` device units
// below the picture's top. Bands meet exactly where a single stretch of the
// whole part would put them, so banding never changes the printed pixels.
struct PrintBand {
    int firstRow = 0; // from the top of the part
    int rows = 0;
    double top = 0; // device units below the picture rectangle's top
    double height = 0;
};
// Ten bands of floor(t / 10) rows and, when t is not a multiple of ten, one
// more band of the rows left over, for a part t rows high drawn `printedHeight`
// device units high. A part of fewer than ten rows is one band.
std::vector<PrintBand> pictureBands(int t, int64_t printedHeight);

// --- colour key ---------------------------------------------------------------------
// Device units of the key page; dpiX/dpiY are the device's dots per inch.
struct KeyLayout {
    int64_t mx = 0; // 10 mm across
    int64_t my = 0; // 10 mm down
    int64_t usableWidth = 0;
    int64_t swatch = 0; // side of the symbol square and of the swatch
    int64_t rowPitch = 0;
    int64_t firstRowTop = 0;
};
inline constexpr int kKeyRows = 16; // two columns of 16 entries
KeyLayout keyLayout(int64_t areaWidth, int64_t areaHeight, int dpiX, int dpiY);

struct KeyEntry {
    DeviceRect symbol; // symbol square
    DeviceRect number; // the number glyph: half the square, centred in it
    DeviceRect swatch; // the paint's own colour
    int64_t labelLeft = 0;
};
// Entry i: column i mod 2, row i / 2.
KeyEntry keyEntry(const KeyLayout& layout, int i);

} // namespace pigmenta
