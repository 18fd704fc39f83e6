/*
 * Draws the skin bitmaps in code. Each detail function paints one kind of image, drawRole maps a
 * resource id to its drawing, and bitmap caches the result in QPixmapCache under a key built from
 * the id. A cache miss simply draws the image again. An id with no drawing gives a null image,
 * which is returned as a null pixmap and never cached.
 */
#include "ui/skin_art.h"

#include "ui/skin_draw.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <algorithm>

namespace pigmenta::skin {

namespace detail {

QImage drawBarBackground(bool vertical)
{
    // Drawn as a vertical strip; the task bar's is the same strip turned, so
    // both bars read as one set. Across the bar a rounded "rail" shading;
    // along it the tone darkens, so the bar's mirrored copy shows.
    constexpr int kThick = 64;
    constexpr int kLong = 256;
    // A vertical 64 x 256 strip. The horizontal bar gets the same strip rotated, 256 x 64.
    QImage img(kThick, kLong, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    QLinearGradient across(0, 0, kThick, 0);
    across.setColorAt(0.0, QColor(0x17, 0x47, 0x5c));
    across.setColorAt(0.45, QColor(0x2c, 0x7d, 0x9c));
    across.setColorAt(1.0, QColor(0x14, 0x3c, 0x4e));
    // The across gradient sets the colour. The along gradient is then painted over it, lightening
    // the top and darkening the bottom.
    p.fillRect(img.rect(), across);
    QLinearGradient along(0, 0, 0, kLong);
    along.setColorAt(0.0, QColor(255, 255, 255, 40));
    along.setColorAt(0.6, QColor(0, 0, 0, 0));
    along.setColorAt(1.0, QColor(0, 0, 0, 70));
    p.fillRect(img.rect(), along);
    p.end();
    // A fine weave so large bars are not flat plastic.
    for (int y = 0; y < kLong; ++y)
        for (int x = 0; x < kThick; ++x) {
            // Each pixel's three channels shift by the same amount: the noise value less a half,
            // times 14, clamped to 0..255. This changes brightness without changing hue.
            const float n = periodicNoise(x, y, 64, 16, 208) - 0.5f;
            const QRgb c = img.pixel(x, y);
            const int d = int(n * 14);
            img.setPixel(x, y, qRgb(std::clamp(qRed(c) + d, 0, 255),
                                    std::clamp(qGreen(c) + d, 0, 255),
                                    std::clamp(qBlue(c) + d, 0, 255)));
        }
    if (vertical) return img;
    // Rotating by -90 degrees turns the strip into the horizontal bar's background.
    return img.transformed(QTransform().rotate(-90));
}

QImage drawDlgButton(bool pushed)
{
    constexpr int kWidth = 96;
    constexpr int kHeight = 26;
    // A 96 x 26 body with fully rounded ends; the header describes it as 26-px caps with a tiling
    // middle.
    QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset places the 1-px outline on whole pixels.
    const QRectF body(0.5, 0.5, kWidth - 1, kHeight - 1);
    QLinearGradient shade(0, 0, 0, kHeight);
    // The pushed face darkens at the top, the reverse of the raised face's shading, so it reads as
    // pressed in.
    if (pushed) {
        shade.setColorAt(0.0, QColor(0xc9, 0xbe, 0xaa));
        shade.setColorAt(1.0, QColor(0xe8, 0xe1, 0xd4));
    } else {
        shade.setColorAt(0.0, QColor(0xfb, 0xf9, 0xf4));
        shade.setColorAt(0.5, QColor(0xec, 0xe6, 0xda));
        shade.setColorAt(1.0, QColor(0xd6, 0xcd, 0xbb));
    }
    p.setPen(QPen(pushed ? QColor(0x5e, 0x4e, 0x3a) : QColor(0x8a, 0x76, 0x5c), 1.0));
    p.setBrush(shade);
    p.drawRoundedRect(body, 11, 11);
    // The highlight line along the top appears only on the raised button.
    if (!pushed) {
        p.setPen(QColor(255, 255, 255, 150));
        p.drawLine(QPointF(12, 2.5), QPointF(kWidth - 12, 2.5));
    }
    return img;
}

QImage drawCheckMark(bool radio, bool checked)
{
    constexpr int kSide = 15;
    QImage img(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0.5, 0.5, kSide - 1, kSide - 1);
    QLinearGradient shade(0, 0, 0, kSide);
    shade.setColorAt(0.0, QColor(0xe9, 0xe4, 0xda));
    shade.setColorAt(1.0, Qt::white);
    p.setPen(QPen(QColor(0x6e, 0x5c, 0x46), 1.0));
    p.setBrush(shade);
    if (radio)
        p.drawEllipse(box);
    else
        p.drawRoundedRect(box, 2.5, 2.5);
    // An unchecked mark is just the empty box or circle.
    if (!checked) return img;
    const QColor mark(0x1f, 0x6f, 0x8f);
    if (radio) {
        p.setPen(Qt::NoPen);
        p.setBrush(mark);
        p.drawEllipse(QPointF(kSide / 2.0, kSide / 2.0), 3.6, 3.6);
    } else {
        p.setPen(QPen(mark, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The check tick: down to the lower middle, then up to the right.
        p.drawPolyline(QPolygonF{{3.5, 7.5}, {6.3, 10.5}, {11.5, 4.0}});
    }
    return img;
}

QImage drawSliderThumb()
{
    constexpr int kWidth = 13;
    constexpr int kHeight = 21;
    QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A shield shape: a rectangle whose lower part narrows to a point at the bottom centre.
    QPainterPath gem(QPointF(1.5, 1.5));
    gem.lineTo(kWidth - 1.5, 1.5);
    gem.lineTo(kWidth - 1.5, kHeight - 7);
    gem.lineTo(kWidth / 2.0, kHeight - 1.0);
    gem.lineTo(1.5, kHeight - 7);
    gem.closeSubpath();
    QLinearGradient shade(0, 0, kWidth, 0);
    shade.setColorAt(0.0, QColor(0x4a, 0xa8, 0xcc));
    shade.setColorAt(1.0, QColor(0x1c, 0x5a, 0x75));
    p.setPen(QPen(QColor(0x10, 0x30, 0x40), 1.0));
    p.setBrush(shade);
    p.drawPath(gem);
    p.setPen(QColor(255, 255, 255, 120));
    // A light line along the left side catches the light.
    p.drawLine(QPointF(3.5, 3.5), QPointF(3.5, kHeight - 8));
    return img;
}

} // namespace detail

namespace {

QImage drawRole(int id)
{
    using namespace detail;
    // The page tiles are numbered 0 to 8 row by row, matching the 3 x 3 order of the ids. Unknown
    // ids give a null image.
    switch (id) {
    case StageBarBackground: return drawBarBackground(true);
    case TaskBarBackground: return drawBarBackground(false);
    case ViewTile: return drawViewTile();
    case Splash: return drawSplash();
    case DlgButtonNormal: return drawDlgButton(false);
    case DlgButtonPushed: return drawDlgButton(true);
    case SliderThumb: return drawSliderThumb();
    case PageTopLeft: return drawPageTile(0);
    case PageTop: return drawPageTile(1);
    case PageTopRight: return drawPageTile(2);
    case PageLeft: return drawPageTile(3);
    case PageCentre: return drawPageTile(4);
    case PageRight: return drawPageTile(5);
    case PageBottomLeft: return drawPageTile(6);
    case PageBottom: return drawPageTile(7);
    case PageBottomRight: return drawPageTile(8);
    case CheckOff: return drawCheckMark(false, false);
    case CheckOn: return drawCheckMark(false, true);
    case RadioOff: return drawCheckMark(true, false);
    case RadioOn: return drawCheckMark(true, true);
    default: return {};
    }
}

} // namespace

QPixmap bitmap(int resourceId)
{
    // One cache key per resource id, shared by every caller.
    const QString key = QStringLiteral("pigmenta/skin/%1").arg(resourceId);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) return pixmap;
    const QImage image = drawRole(resourceId);
    // A null drawing is not cached, so each call for that id runs drawRole again.
    if (image.isNull()) return {};
    pixmap = QPixmap::fromImage(image);
    // The pixmap is returned even if the cache does not keep it.
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace pigmenta::skin
