#pragma once
// Drawing one printed page with a QPainter on any paged device: a page of a
// picture cut into n x n parts (caption, page map, the part stretched without
// smoothing) or the colour key page. The printer, the print preview and the
// PDF writer all draw through these functions, so what the preview shows is
// what the printer and the PDF get.
//
// The painter's origin is the top-left corner of the printable area and one
// painter unit is one device dot (no scaling set by the caller).

#include "palette/floss_color.h"
#include "pattern/imaging/wa.h"

#include <QString>

#include <cstdint>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPaintDevice;

namespace pigmenta {

// The printable area of a page in device dots and where it lies on the sheet.
struct PageFrame {
    int width = 0;   // printable width
    int height = 0;  // printable height
    int offsetX = 0; // printable area's distance from the sheet's left edge
    int offsetY = 0; // ... and from its top edge
    int dpiX = 0;
    int dpiY = 0;
};
// The frame of a paged device as its page layout and resolution give it.
PageFrame pageFrameOf(const QPagedPaintDevice& device);
// The frame of any other device (a test's image): no offsets, its own size.
PageFrame pageFrameOfDevice(const QPaintDevice& device);

// The 8-point caption font every page uses, sized for `device`.
void selectCaptionFont(QPainter& painter);

// Page `page` (1 ... n*n) of `image`. A part of more than `bandedAbove`
// bytes is drawn in bands, so that no single drawing call has a device
// convert more than a tenth of a large picture at once; the printed result
// is the same. False, with
// *error set, when the page's picture could not be prepared for drawing; the
// page is then incomplete and the job must not report success.
bool drawPicturePage(QPainter& painter, const PageFrame& frame, const WA& image, int n, int page,
                     QString* error, int64_t bandedAbove = 10'000'000);

// The colour key: one row per paint (two columns of 16) with its symbol as
// the pattern marks it (`method`), a swatch of the paint and its label.
// `numbers` are the numbers the paints show on the pattern (empty: their
// position + 1).
void drawColorKeyPage(QPainter& painter, const PageFrame& frame,
                      const std::vector<CFlossColor>& colors, int method,
                      const std::vector<int>& numbers = {});

// The label under a key entry: name, then catalogue number and brand.
QString keyLabel(const CFlossColor& color);

} // namespace pigmenta
