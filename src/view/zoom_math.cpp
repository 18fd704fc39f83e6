/*
 * Integer arithmetic behind the view's zoom n/d: scaling with floor or ceiling in 64 bits clamped
 * to int, zoom steps that double or halve the numerator, fitting to the window, and mapping
 * between image coordinates (y upwards from the bottom row) and window coordinates (y downwards,
 * offset by the scroll position). Rectangle mappings round outward, so a window area covers every
 * pixel it touches. layoutScrollBars decides which bars a content size needs and where the content
 * sits.
 */
#include "view/zoom_math.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace pigmenta {

namespace {

// Rounds towards minus infinity where C++ division truncates: -7/2 gives q = -3 with remainder -1,
// so -4.
int64_t floorDiv(int64_t a, int64_t c)
{
    const int64_t q = a / c;
    return (a % c != 0 && a < 0) ? q - 1 : q;
}

int clampToInt(int64_t v)
{
    return int(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

int mulDivFloor(int a, int b, int c)
{
    // The product of two ints fits in 64 bits; only the quotient is clamped. mulDivFloor(-3, 1, 2)
    // gives -2.
    return clampToInt(floorDiv(int64_t(a) * b, c));
}

int mulDivCeil(int a, int b, int c)
{
    // Ceiling as the negated floor of the negation: for 5·1/2, floorDiv(-5, 2) is -3, giving 3.
    return clampToInt(-floorDiv(-(int64_t(a) * b), c));
}

QSize contentSize(QSize image, ZoomRatio zoom)
{
    return QSize(mulDivFloor(image.width(), zoom.numerator, zoom.denominator),
                 mulDivFloor(image.height(), zoom.numerator, zoom.denominator));
}

bool zoomIn(ZoomRatio& zoom, QSize image)
{
    const int64_t n2 = int64_t(zoom.numerator) * 2;
    const int64_t w = n2 * image.width() / zoom.denominator;
    const int64_t h = n2 * image.height() / zoom.denominator;
    // The doubled content size is checked before anything is written, so a refused step leaves the
    // zoom untouched.
    if (w > kMaxContentSize || h > kMaxContentSize || n2 > std::numeric_limits<int>::max())
        return false;
    zoom.numerator = int(n2);
    return true;
}

bool zoomOut(ZoomRatio& zoom)
{
    // Halving stops once d/n exceeds 16: with d = 256, n = 16 still halves to 8, then 256/8 = 32
    // refuses. n ≤ 0 is refused before it would divide.
    if (zoom.numerator <= 0 || zoom.denominator / zoom.numerator > 16) return false;
    zoom.numerator /= 2;
    return true;
}

void actualSize(ZoomRatio& zoom)
{
    zoom.numerator = kZoomUnit;
    zoom.denominator = kZoomUnit;
}

bool fitToWindow(ZoomRatio& zoom, QSize image, QSize client)
{
    const int64_t W = image.width(), H = image.height();
    const int64_t cw = client.width(), ch = client.height();
    if (W <= 0 || H <= 0 || cw <= 0 || ch <= 0) return false;
    const int64_t d = zoom.denominator;
    // The denominator stays and the numerator comes from the limiting axis: image 400×200 in
    // client 800×800 with d = 100 has 320000 ≥ 160000, so width decides, n = 100·800/400 = 200.
    const int64_t n = (W * ch < cw * H) ? ch * d / H : d * cw / W;
    // The clamp keeps the zoom at least 1/d however small the window.
    zoom.numerator = int(std::clamp<int64_t>(n, 1, std::numeric_limits<int>::max()));
    return true;
}

QPoint savePosition(QPoint position, ZoomRatio zoom)
{
    // Content scroll pixels to image pixels; restorePosition maps back at the new zoom, keeping
    // the same image point at the top left, rounded down.
    return QPoint(mulDivFloor(position.x(), zoom.denominator, zoom.numerator),
                  mulDivFloor(position.y(), zoom.denominator, zoom.numerator));
}

QPoint restorePosition(QPoint saved, ZoomRatio zoom)
{
    return QPoint(mulDivFloor(saved.x(), zoom.numerator, zoom.denominator),
                  mulDivFloor(saved.y(), zoom.numerator, zoom.denominator));
}

QPoint imageToWindow(QPoint image, int imageHeight, ZoomRatio zoom, QPoint scroll)
{
    const int n = zoom.numerator, d = zoom.denominator;
    return QPoint(mulDivFloor(image.x(), n, d) - scroll.x(),
                  mulDivFloor(imageHeight - image.y(), n, d) - scroll.y());
}

QPoint windowToImage(QPoint window, int imageHeight, ZoomRatio zoom, QPoint scroll)
{
    const int n = zoom.numerator, d = zoom.denominator;
    return QPoint(mulDivFloor(window.x() + scroll.x(), d, n),
                  imageHeight - mulDivFloor(window.y() + scroll.y(), d, n));
}

QPoint windowPixelToImage(QPoint window, int imageHeight, ZoomRatio zoom, QPoint scroll)
{
    const QPoint p = windowToImage(window, imageHeight, zoom, scroll);
    return QPoint(p.x(), p.y() - 1);
}

QRect imageToWindow(const QRect& image, int imageHeight, ZoomRatio zoom, QPoint scroll)
{
    const int n = zoom.numerator, d = zoom.denominator;
    const int left = mulDivFloor(image.x(), n, d);
    const int right = mulDivCeil(image.x() + image.width(), n, d);
    // With y flipped, the rectangle's upper edge y+height becomes the window top.
    const int top = mulDivFloor(imageHeight - (image.y() + image.height()), n, d);
    const int bottom = mulDivCeil(imageHeight - image.y(), n, d);
    return QRect(QPoint(left, top) - scroll, QSize(right - left, bottom - top));
}

QRect windowToImage(const QRect& window, int imageHeight, ZoomRatio zoom, QPoint scroll)
{
    const int n = zoom.numerator, d = zoom.denominator;
    const int left = window.x() + scroll.x();
    const int top = window.y() + scroll.y();
    const int x0 = mulDivFloor(left, d, n);
    const int x1 = mulDivCeil(left + window.width(), d, n);
    const int yTop = imageHeight - mulDivFloor(top, d, n);                     // exclusive
    const int yBottom = imageHeight - mulDivCeil(top + window.height(), d, n); // inclusive
    return QRect(x0, yBottom, x1 - x0, yTop - yBottom);
}

ScrollBarsLayout layoutScrollBars(const ScrollBarsInput& in)
{
    const int W = in.client.width(), H = in.client.height();
    const int cw = in.content.width(), ch = in.content.height();
    ScrollBarsLayout out;
    // A bar is needed when the content passes the client, or passes the room the other, needed bar
    // leaves: client 500×400, bars 16, content 490×420 needs both.
    out.horizontal = cw > W || (cw > W - in.bar.width() && ch > H);
    out.vertical = ch > H || (ch > H - in.bar.height() && cw > W);
    out.available =
        QSize(W - (out.vertical ? in.bar.width() : 0), H - (out.horizontal ? in.bar.height() : 0));
    out.maximum = QPoint(cw - out.available.width(), ch - out.available.height());
    const auto place = [&](int max, int pos) {
        // Content smaller than the room gives a negative maximum; centred, the position is half of
        // it (-100 gives -50), moving the content to the middle.
        if (max <= 0) return in.centre ? max / 2 : 0;
        return std::clamp(pos, 0, max);
    };
    out.position =
        QPoint(place(out.maximum.x(), in.position.x()), place(out.maximum.y(), in.position.y()));
    return out;
}

} // namespace pigmenta
