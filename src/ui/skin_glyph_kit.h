#pragma once
// Internal to the skin: the drawing kit behind the command glyphs. Every
// drawing works in a 48 x 48 design box; widths and sizes below are in its
// units.

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

class QPainterPath;
class QString;

namespace pigmenta::skin::detail {

// One small palette for every glyph, so the icons read as a family.
inline const QColor kInk{0x2b, 0x2d, 0x42};
inline const QColor kPaper{0xfd, 0xfc, 0xf7};
inline const QColor kBlue{0x35, 0x7d, 0xe0};
inline const QColor kSky{0xa8, 0xd5, 0xf7};
inline const QColor kGreen{0x3f, 0xa3, 0x4d};
inline const QColor kRed{0xd9, 0x45, 0x3e};
inline const QColor kOrange{0xf2, 0x99, 0x2e};
inline const QColor kYellow{0xf7, 0xd0, 0x47};
inline const QColor kGrey{0xb4, 0xbb, 0xc4};
inline const QColor kSteel{0x5c, 0x67, 0x73};
inline const QColor kWood{0xe8, 0xc6, 0x94};
inline const QColor kPink{0xef, 0x8f, 0xa0};
constexpr qreal kLine = 2.5; // outline width

// Pens and brushes: ink outlines, with or without a fill.
void ink(QPainter& p, qreal width = kLine);
void fill(QPainter& p, const QColor& color);
void lines(QPainter& p, qreal width = kLine);
void dashed(QPainter& p);
void label(QPainter& p, const QRectF& box, const QString& text, int pixels, const QColor& color,
           bool serif = false);
void rimmedStroke(QPainter& p, const QPainterPath& path, const QColor& color, qreal width);
void arrowHead(QPainter& p, QPointF tip, QPointF dir, qreal size, const QColor& color);
void arrow(QPainter& p, QPointF from, QPointF to, const QColor& color, qreal width = 4.0);
void arcArrow(QPainter& p, const QRectF& box, qreal start, qreal span, const QColor& color);
QPolygonF star(QPointF c, qreal outer, qreal inner, int points);

// Runs `draw` in a sub-box: the 48-unit design box moved to (x, y), scaled.
template <class Draw> void at(QPainter& p, qreal x, qreal y, qreal scale, Draw draw)
{
    p.save();
    p.translate(x, y);
    p.scale(scale, scale);
    draw(p);
    p.restore();
}

// Pieces several glyphs share, each filling the design box.
void picture(QPainter& p, const QRectF& r);
void pictureShape(QPainter& p);
void pencil(QPainter& p);
void folder(QPainter& p, bool open);
void floppy(QPainter& p);
void printer(QPainter& p);
void page(QPainter& p);
void gear(QPainter& p, QPointF c, qreal outer, const QColor& color);
void badge(QPainter& p, QPointF c, qreal r, const QColor& color, const QString& text, bool serif);
void plusBadge(QPainter& p, QPointF c, const QColor& color, bool plus);
void magnifier(QPainter& p);
void palette(QPainter& p);
void eraser(QPainter& p);
void numberedField(QPainter& p);
void flipHorizontal(QPainter& p);
void contrast(QPainter& p, const QColor& dark, const QColor& light);
void wand(QPainter& p);
void arrowUp(QPainter& p);
void mirrored(QPainter& p, bool horizontal, void (*draw)(QPainter&));

} // namespace pigmenta::skin::detail
