#pragma once
// The pixel work of the pattern tools: brush stamps, the line walker, the
// ellipse tracer, fills, colour replacement and picture insertion. Every
// operation writes one paint into two images at once: the converted picture
// (the paint's red, green, blue) and the index map (its palette position).
// Pixels outside the images are skipped. Each operation returns the
// rectangle it touched (image coordinates, y upwards), empty when nothing
// changed, so the caller re-renders and repaints only that.

#include "pattern/imaging/fragment.h"
#include "pattern/imaging/geometry.h"
#include "pattern/imaging/wa.h"
#include "pattern/rgb.h"

#include <functional>
#include <vector>

namespace pigmenta {

// The two images a tool writes. Both must exist and have one size; the
// converted picture is true colour, the index map one byte a pixel.
class PaintTarget {
public:
    PaintTarget(WA& converted, WA& indexMap, uint8_t position, Rgb color)
        : mConverted(converted), mIndex(indexMap), mPosition(position), mColor(color)
    {
    }
    int width() const { return mIndex.width(); }
    int height() const { return mIndex.height(); }
    Rect imageRect() const { return mIndex.rect(); }
    const WA& indexMap() const { return mIndex; }

    // Writes the paint over columns x0 .. x1-1 of row y, clipped to the image.
    void writeSpan(int y, int x0, int x1);
    // Writes the paint where mask[i] is non-zero, for columns x0 + i of row y
    // (the span must lie inside the image).
    void writeMasked(int y, int x0, int width, const uint8_t* mask);
    // One pixel in another paint (picture insertion).
    void writePixel(int x, int y, uint8_t position, Rgb color);

private:
    WA& mConverted;
    WA& mIndex;
    uint8_t mPosition;
    Rgb mColor;
};

// Brush width for a pen width index p: 2^p, p clamped to 0 ... 9.
int BrushSize(int penWidthIndex);

// Stamps the brush of `size` pixels centred at (x, y): the square of columns
// x - size/2 ... x - size/2 + size - 1 (rows alike); a round brush keeps the
// pixels whose squared distance to (x, y) is below max(1, (size^2 + 1) / 4).
Rect StampBrush(PaintTarget& target, Point at, int size, bool round);

// Every grid point of the line from `from` to `to`, the end point excluded
// (nothing for from == to), in walking order.
void WalkLine(Point from, Point to, const std::function<void(Point)>& visit);

// The Shift constraint of rectangles and ellipses: the end moves onto the
// diagonal through the start, m = min(|dx|, |dy|) along each axis (the start
// itself when m is 0).
Point ConstrainToSquare(Point start, Point end);

// The points of the ellipse inscribed in the corners (x0, y0), (x1, y1), as
// four quarter arcs of 1609 steps of 1/1024 radian in 16.16 fixed point; a
// point is reported when it differs from the one reported last.
void TraceEllipse(Point corner0, Point corner1, const std::function<void(Point)>& visit);

// `rect` normalised from two corner points and grown by `margin` on all sides.
Rect SpanRect(Point a, Point b, int margin);

// Writes the paint over the selection (see SelectionScope: none = the whole
// image, inverted = the outside of its shape). Empty when the mask cannot be
// made.
Rect FillInSelection(PaintTarget& target, const Fragment* selection);

// Rewrites every pixel of palette position `from` within the selection (the
// whole image without one) in the target's paint.
Rect ReplacePosition(PaintTarget& target, const Fragment* selection, uint8_t from);

// Where an inserted picture of `pictureSize` goes for a selection bound
// `bound`: the bound itself, or with `keepProportions` the bound narrowed on
// its relatively longer axis to the picture's aspect and centred on it.
// Not clipped.
Rect InsertionRect(const Rect& bound, int pictureWidth, int pictureHeight, bool keepProportions);

// Paints `picture` (true colour) into the selection, scaled to the
// insertion rectangle by nearest neighbour, each pixel as the nearest of
// `palette` (the chosen paints, in palette order). Null or empty selections
// change nothing.
Rect InsertPicture(PaintTarget& target, const WA& picture, const std::vector<Rgb>& palette,
                   const Fragment* selection, bool keepProportions);

} // namespace pigmenta
