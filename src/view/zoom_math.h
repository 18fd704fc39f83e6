#pragma once
// The arithmetic of the zooming project view, kept apart from any widget so
// that every rule can be checked with plain numbers.
//
// Coordinates:
// - image: x counts columns from the left, y counts rows UPWARDS from the
//   bottom row; points are pixel corners (lattice points), so (0, 0) is the
//   lower-left corner of the picture and (W, H) its upper-right corner;
// - content: the zoomed picture, x to the right, y DOWNWARDS from its top;
//   size (W·n/d, H·n/d);
// - window: content minus the scroll position s (s may be negative while the
//   content is centred in a larger window).
// Every product that can pass 2^31 is taken in 64 bits; divisions round
// towards minus infinity, so points left of or above the content map to
// negative image coordinates instead of folding onto column or row 0.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace pigmenta {

// Largest content size on either axis that zoom in accepts.
inline constexpr int kMaxContentSize = 31999;
// The denominator of every zoom; zoom commands change the numerator only.
inline constexpr int kZoomUnit = 1000;

struct ZoomRatio {
    int numerator = kZoomUnit;
    int denominator = kZoomUnit;
    friend bool operator==(const ZoomRatio&, const ZoomRatio&) = default;
};

// floor(a·b / c) for c > 0, without overflow for int operands.
int mulDivFloor(int a, int b, int c);
// ceil(a·b / c) for c > 0.
int mulDivCeil(int a, int b, int c);

// Size of the zoomed picture: (W·n/d, H·n/d).
QSize contentSize(QSize image, ZoomRatio zoom);

// Doubles the numerator; false (nothing changed, the caller beeps) when the
// doubled content would be wider or taller than kMaxContentSize.
bool zoomIn(ZoomRatio& zoom, QSize image);
// Halves the numerator while d / n (integer division) is at most 16:
// 1000, 500, 250, 125, 62, 31, then false.
bool zoomOut(ZoomRatio& zoom);
// n = d = 1000.
void actualSize(ZoomRatio& zoom);
// The largest zoom at which the whole picture fits `client`: the height fits
// when W·ch < cw·H, else the width. The numerator is at least 1. False and
// nothing changed for an empty picture or client.
bool fitToWindow(ZoomRatio& zoom, QSize image, QSize client);

// The scroll position kept in image pixels across a zoom: position · d / n,
// and back again at the new zoom: saved · n / d.
QPoint savePosition(QPoint position, ZoomRatio zoom);
QPoint restorePosition(QPoint saved, ZoomRatio zoom);

// Lattice conversions (H is the picture's height, s the scroll position):
// image (x, y) -> window (x·n/d − sx, n·(H − y)/d − sy) and back
// (d·(a + sx)/n, H − d·(b + sy)/n).
QPoint imageToWindow(QPoint image, int imageHeight, ZoomRatio zoom, QPoint scroll);
QPoint windowToImage(QPoint window, int imageHeight, ZoomRatio zoom, QPoint scroll);
// The image pixel that covers a window pixel (x, y counting rows upwards).
// Differs from windowToImage in y: the window pixel just below the lattice
// line y lies in image row y − 1, and the top window row is row H − 1.
QPoint windowPixelToImage(QPoint window, int imageHeight, ZoomRatio zoom, QPoint scroll);

// Rectangles. An image rectangle is QRect(x, y, w, h) with y its BOTTOM row:
// it covers columns x … x+w−1 and rows y … y+h−1 counted upwards. Both
// directions round outwards (low edges down, high edges up), so the result
// covers every pixel the input touches even when zoomed out; at whole-number
// zooms the two conversions are exact inverses.
QRect imageToWindow(const QRect& image, int imageHeight, ZoomRatio zoom, QPoint scroll);
QRect windowToImage(const QRect& window, int imageHeight, ZoomRatio zoom, QPoint scroll);

// --- Scroll bars --------------------------------------------------------------

struct ScrollBarsInput {
    QSize client;  // the whole client area, as if no bar were shown
    QSize bar;     // width of a vertical bar, height of a horizontal bar
    QSize content; // size of the zoomed picture
    bool centre = true;
    QPoint position; // current scroll position
};

struct ScrollBarsLayout {
    bool horizontal = false; // the horizontal bar is shown
    bool vertical = false;
    QSize available; // client area left for the picture
    QPoint maximum;  // largest position per axis (content − available)
    QPoint position; // the new scroll position
};

// Which bars are needed and where the position lands. A bar is needed when
// the content is larger than the client on its axis, or larger than the
// client less the other bar while that other bar is needed anyway. An axis
// whose content fits takes half of (content − available), a negative or zero
// value, when centring, else 0; an axis that scrolls clamps the position to
// 0 … maximum.
ScrollBarsLayout layoutScrollBars(const ScrollBarsInput& in);

} // namespace pigmenta
