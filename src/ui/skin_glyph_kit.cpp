// The drawing kit of the command glyphs: pen and fill helpers and the
// pieces several glyphs share (picture, floppy, printer, ...).

#include "ui/skin_glyph_kit.h"

#include <QFont>
#include <QPainterPath>
#include <QString>

#include <cmath>
#include <numbers>

namespace pigmenta::skin::detail {

// Sets only the pen and leaves the brush as it was. Round caps and joins make outline corners meet
// smoothly. None of these helpers save or restore the painter, so the next drawing call inherits
// whatever pen and brush they set.
void ink(QPainter& p, qreal width)
{
    p.setPen(QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}
// Ink outline at the default kLine width plus a solid brush. After this, every drawRect, drawPath
// or drawEllipse both fills and outlines until the pen or brush changes.
void fill(QPainter& p, const QColor& color)
{
    ink(p);
    p.setBrush(color);
}
// Outline only. The brush is cleared so that shapes drawn after a fill() come out hollow.
void lines(QPainter& p, qreal width)
{
    ink(p, width);
    p.setBrush(Qt::NoBrush);
}
// Dotted ink outline with no fill, used for selection marquees and the mirror axis.
void dashed(QPainter& p)
{
    QPen pen(kInk, 2.2, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // Qt counts dash lengths in pen widths, so at width 2.2 each dash is about 3.96 units and each
    // gap about 3.08. Flat caps keep the dashes at that length.
    pen.setDashPattern({1.8, 1.4});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
}
// The font size is in design units, so the painter's scale applies to it. The family is only
// requested; Qt substitutes another if it is missing. The pen is left set to `color`, so callers
// must set their pen again before the next outline.
void label(QPainter& p, const QRectF& box, const QString& text, int pixels, const QColor& color,
           bool serif)
{
    QFont font(serif ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(true);
    p.setFont(font);
    p.setPen(color);
    p.drawText(box, Qt::AlignCenter, text);
}

// A coloured stroke with an ink rim, like every outlined shape.
void rimmedStroke(QPainter& p, const QPainterPath& path, const QColor& color, qreal width)
{
    // Draws a wider ink stroke first, then the coloured stroke on top, leaving a rim of 1.2 units
    // on each side. For example, width 4 gives a 6.4-unit ink stroke. Flat caps mean the ends get
    // no rim beyond the path's endpoints.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, width + 2.4, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPath(path);
}

// `dir` is normalised, so only its direction counts. The triangle has its apex at `tip` and its
// base `size` units back. Each base corner sits 0.7·size to the side, so size 9.6 gives a base
// about 13.4 units wide.
void arrowHead(QPainter& p, QPointF tip, QPointF dir, qreal size, const QColor& color)
{
    const qreal len = std::hypot(dir.x(), dir.y());
    dir /= len;
    const QPointF normal(-dir.y(), dir.x());
    const QPointF base = tip - dir * size;
    fill(p, color);
    p.drawPolygon(QPolygonF{tip, base + normal * size * 0.7, base - normal * size * 0.7});
}

// The head scales with the shaft: width 4 gives a head of 9.6. The shaft stops 0.8 of the head
// (7.68 units) short of `to`, so its flat end is hidden under the triangle and does not poke out
// at the tip.
void arrow(QPainter& p, QPointF from, QPointF to, const QColor& color, qreal width)
{
    const QPointF dir = to - from;
    const qreal len = std::hypot(dir.x(), dir.y());
    const qreal head = width * 2.4;
    QPainterPath shaft(from);
    shaft.lineTo(to - dir / len * head * 0.8);
    rimmedStroke(p, shaft, color, width);
    arrowHead(p, to, dir, head, color);
}

// An arc arrow on the ellipse in `box`; angles in degrees, counter-clockwise
// from three o'clock as QPainterPath counts them.
void arcArrow(QPainter& p, const QRectF& box, qreal start, qreal span, const QColor& color)
{
    constexpr qreal kWidth = 4.0;
    // Converts the end angle to radians. The tip is then found on the ellipse, with y negated
    // because screen y grows downwards while the angles run counter-clockwise.
    const qreal end = (start + span) * std::numbers::pi / 180.0;
    const QPointF c = box.center();
    const QPointF tip(c.x() + box.width() / 2 * std::cos(end), c.y() - box.height() / 2 * std::sin(end));
    const qreal sign = span > 0 ? 1.0 : -1.0;
    // This is the tangent of the ellipse at the end angle, pointing in the direction of travel.
    // The sign of `span` decides whether travel is counter-clockwise or clockwise.
    const QPointF dir(-std::sin(end) * sign, -std::cos(end) * sign);
    QPainterPath path;
    path.arcMoveTo(box, start);
    // The visible arc stops 14 degrees before the end. The head is then drawn 4 units past the
    // true end point along the tangent, so it covers the stroke's end. For drawUndo (start -60,
    // span 210) the arc stops at 136° and the head points from 150°.
    path.arcTo(box, start, span - sign * 14.0); // leave room for the head
    rimmedStroke(p, path, color, kWidth);
    arrowHead(p, tip + dir * 4.0, dir, kWidth * 2.4, color);
}

// Builds 2·points vertices that alternate between outer and inner radius, spaced π/points apart.
// The first vertex is at -π/2, which is straight up on screen. Five points give ten vertices 36°
// apart.
QPolygonF star(QPointF c, qreal outer, qreal inner, int points)
{
    QPolygonF poly;
    for (int i = 0; i < points * 2; ++i) {
        const qreal a = -std::numbers::pi / 2 + i * std::numbers::pi / points;
        const qreal r = i % 2 ? inner : outer;
        poly << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    }
    return poly;
}

// --- shared pieces ------------------------------------------------------------

void picture(QPainter& p, const QRectF& r)
{
    // The frame is paper with an ink outline. Everything inside is drawn 3 units in and without an
    // outline. The hill and sun are placed as fractions of the inner rectangle, so they follow
    // whatever `r` is passed.
    fill(p, kPaper);
    p.drawRect(r);
    const QRectF in = r.adjusted(3, 3, -3, -3);
    // The pen is left off when the function returns, so a caller drawing outlines afterwards must
    // set a pen first.
    p.setPen(Qt::NoPen);
    p.setBrush(kSky);
    p.drawRect(in);
    QPainterPath hill(in.bottomLeft());
    hill.lineTo(in.left(), in.bottom() - in.height() * 0.35);
    hill.quadTo(in.left() + in.width() * 0.3, in.top() + in.height() * 0.2,
                in.left() + in.width() * 0.6, in.bottom() - in.height() * 0.3);
    hill.quadTo(in.right() - in.width() * 0.15, in.bottom() - in.height() * 0.55, in.right(),
                in.bottom() - in.height() * 0.4);
    hill.lineTo(in.bottomRight());
    hill.closeSubpath();
    p.setBrush(kGreen);
    p.drawPath(hill);
    const qreal sun = in.height() * 0.17;
    p.setBrush(kYellow);
    // The sun is centred two radii in from the top-right inner corner, so the whole disc stays
    // inside the frame.
    p.drawEllipse(QPointF(in.right() - sun * 2.0, in.top() + sun * 2.0), sun, sun);
}
// The 38 × 30 frame at (5, 9) sits roughly centred in the 48-unit box. This lets at() scale it
// about the box centre.
void pictureShape(QPainter& p) { picture(p, QRectF(5, 9, 38, 30)); }

void pencil(QPainter& p)
{
    // The pencil is built along the x axis around the box centre, from the pink end at x = -20 to
    // the lead tip at x = 21. It is then rotated -45°, which points the tip up-right. save and
    // restore keep the rotation from reaching the caller.
    p.save();
    p.translate(24, 24);
    p.rotate(-45);
    fill(p, kPink);
    p.drawRect(QRectF(-20, -5, 8, 10));
    fill(p, kGrey);
    p.drawRect(QRectF(-12, -5, 4, 10));
    fill(p, kYellow);
    p.drawRect(QRectF(-8, -5, 20, 10));
    fill(p, kWood);
    p.drawPolygon(QPolygonF{{12, -5}, {21, 0}, {12, 5}});
    fill(p, kInk);
    p.drawPolygon(QPolygonF{{18, -1.7}, {21, 0}, {18, 1.7}});
    p.restore();
}

void folder(QPainter& p, bool open)
{
    // The back panel with its tab is drawn first. The front, a slanted quadrilateral when open or
    // a rectangle when closed, then covers the lower part of the back.
    QPainterPath back(QPointF(4, 10));
    back.lineTo(17, 10);
    back.lineTo(21, 14);
    back.lineTo(42, 14);
    back.lineTo(42, 38);
    back.lineTo(4, 38);
    back.closeSubpath();
    fill(p, QColor(0xd9, 0x9a, 0x2b));
    p.drawPath(back);
    fill(p, kYellow);
    if (open)
        p.drawPolygon(QPolygonF{{4, 38}, {10, 21}, {46, 21}, {40, 38}});
    else
        p.drawRect(QRectF(4, 19, 38, 19));
}

void floppy(QPainter& p)
{
    // The body has its top-right corner cut off. On it sit a grey shutter with a dark slot drawn
    // unoutlined, then a paper label carrying two ruled lines.
    QPainterPath body(QPointF(6, 6));
    body.lineTo(36, 6);
    body.lineTo(42, 12);
    body.lineTo(42, 42);
    body.lineTo(6, 42);
    body.closeSubpath();
    fill(p, kBlue);
    p.drawPath(body);
    fill(p, kGrey);
    p.drawRect(QRectF(14, 6, 18, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRect(QRectF(25, 9, 4, 7));
    fill(p, kPaper);
    p.drawRect(QRectF(11, 25, 26, 17));
    ink(p, 1.6);
    p.drawLine(QPointF(15, 31), QPointF(33, 31));
    p.drawLine(QPointF(15, 36), QPointF(33, 36));
}

void printer(QPainter& p)
{
    // The input sheet is drawn before the body so the body hides its lower end. The output sheet
    // is drawn after the body so it lies over the front.
    fill(p, kPaper);
    p.drawRect(QRectF(13, 5, 22, 14));
    fill(p, kGrey);
    p.drawRoundedRect(QRectF(4, 17, 40, 18), 3, 3);
    fill(p, kPaper);
    p.drawRect(QRectF(12, 29, 24, 14));
    ink(p, 1.6);
    p.drawLine(QPointF(16, 34), QPointF(32, 34));
    p.drawLine(QPointF(16, 38), QPointF(28, 38));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(38, 23), 2, 2);
}

void page(QPainter& p)
{
    fill(p, kPaper);
    p.drawPolygon(QPolygonF{{10, 4}, {30, 4}, {38, 12}, {38, 44}, {10, 44}});
    fill(p, kGrey);
    p.drawPolygon(QPolygonF{{30, 4}, {30, 12}, {38, 12}});
}

// Eight teeth 45° apart, each made of four vertices: base corners at ±14° on the inner radius
// (0.74 of outer) and top corners at ±8° on the outer radius. That makes a 32-vertex polygon. A
// paper hole of 0.32·outer is punched in the middle.
void gear(QPainter& p, QPointF c, qreal outer, const QColor& color)
{
    const qreal inner = outer * 0.74;
    QPolygonF teeth;
    for (int k = 0; k < 8; ++k) {
        const qreal a = k * 45.0;
        for (auto [deg, r] : {std::pair{a - 14.0, inner}, {a - 8.0, outer}, {a + 8.0, outer},
                              {a + 14.0, inner}}) {
            const qreal rad = deg * std::numbers::pi / 180.0;
            teeth << QPointF(c.x() + r * std::cos(rad), c.y() + r * std::sin(rad));
        }
    }
    fill(p, color);
    p.drawPolygon(teeth);
    fill(p, kPaper);
    p.drawEllipse(c, outer * 0.32, outer * 0.32);
}

// The text size follows the radius, so r = 19 gives 27-pixel text. label() leaves the pen white
// afterwards.
void badge(QPainter& p, QPointF c, qreal r, const QColor& color, const QString& text, bool serif)
{
    fill(p, color);
    p.drawEllipse(c, r, r);
    label(p, QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), text, int(r * 1.45), Qt::white, serif);
}

// The disc has a fixed radius of 8. The horizontal bar is always drawn and the vertical bar only
// when `plus` is true, so false gives a minus badge.
void plusBadge(QPainter& p, QPointF c, const QColor& color, bool plus)
{
    fill(p, color);
    p.drawEllipse(c, 8, 8);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(c + QPointF(-4.5, 0), c + QPointF(4.5, 0));
    if (plus) p.drawLine(c + QPointF(0, -4.5), c + QPointF(0, 4.5));
}

void magnifier(QPainter& p)
{
    // The handle is stroked first so the lens disc, drawn afterwards, covers its inner end.
    QPainterPath handle(QPointF(30, 30));
    handle.lineTo(42, 42);
    rimmedStroke(p, handle, kSteel, 6);
    fill(p, QColor(0xe6, 0xf3, 0xfd));
    ink(p, 3);
    p.drawEllipse(QPointF(20, 20), 14, 14);
}

void palette(QPainter& p)
{
    // Five cubic segments form a closed outline that starts and ends at (24, 6). The last paper
    // disc is the thumb hole.
    QPainterPath pal(QPointF(24, 6));
    pal.cubicTo(40, 6, 46, 18, 44, 28);
    pal.cubicTo(42, 36, 34, 34, 30, 37);
    pal.cubicTo(26, 40, 30, 44, 22, 43);
    pal.cubicTo(10, 42, 4, 32, 4, 24);
    pal.cubicTo(4, 13, 12, 6, 24, 6);
    fill(p, kWood);
    p.drawPath(pal);
    const std::pair<QPointF, QColor> blobs[] = {
        {{15, 17}, kRed}, {{25, 13}, kYellow}, {{35, 18}, kGreen}, {{13, 29}, kBlue}};
    for (const auto& [c, color] : blobs) {
        fill(p, color);
        p.drawEllipse(c, 4.2, 4.2);
    }
    fill(p, kPaper);
    p.drawEllipse(QPointF(34, 29), 3, 3);
}

void eraser(QPainter& p)
{
    // The eraser is built centred at the origin, with its blue band at the left end, and then
    // tilted -35° about the box centre.
    p.save();
    p.translate(24, 24);
    p.rotate(-35);
    fill(p, kPink);
    p.drawRoundedRect(QRectF(-15, -8, 30, 16), 2, 2);
    fill(p, kBlue);
    p.drawRect(QRectF(-15, -8, 10, 16));
    p.restore();
}

// A paint-by-numbers cell field: outlined regions with their numbers.
void numberedField(QPainter& p)
{
    const QRectF r(6, 6, 36, 36);
    fill(p, kPaper);
    p.drawRect(r);
    // Regions are filled with no pen first. Their outlines and the number labels come afterwards
    // so fills never cover lines. The frame is redrawn last because the region fills run along its
    // edges.
    p.setPen(Qt::NoPen);
    QPainterPath tl(QPointF(6, 6));
    tl.lineTo(28, 6);
    tl.cubicTo(22, 14, 14, 24, 6, 26);
    tl.closeSubpath();
    p.setBrush(kSky);
    p.drawPath(tl);
    QPainterPath br(QPointF(42, 42));
    br.lineTo(18, 42);
    br.cubicTo(24, 30, 32, 22, 42, 18);
    br.closeSubpath();
    p.setBrush(QColor(0xf9, 0xc9, 0x8d));
    p.drawPath(br);
    lines(p, 1.6);
    p.drawPath(tl);
    p.drawPath(br);
    QPainterPath mid(QPointF(17, 20));
    mid.cubicTo(22, 26, 26, 24, 30, 30);
    p.drawPath(mid);
    const std::pair<QPointF, const char*> numbers[] = {
        {{13, 13}, "1"}, {{35, 13}, "2"}, {{14, 35}, "3"}, {{36, 36}, "4"}};
    // Each number is centred in a 12-unit box around its point.
    for (const auto& [c, text] : numbers)
        label(p, QRectF(c.x() - 6, c.y() - 6, 12, 12), QString::fromLatin1(text), 10, kInk);
    lines(p);
    p.drawRect(r);
}

void flipHorizontal(QPainter& p)
{
    // The dashed mirror axis runs along x = 24. The blue triangle on the left and the paper
    // triangle on the right are exact mirror images across it.
    dashed(p);
    p.drawLine(QPointF(24, 4), QPointF(24, 44));
    fill(p, kBlue);
    p.drawPolygon(QPolygonF{{20, 10}, {20, 38}, {5, 38}});
    fill(p, kPaper);
    p.drawPolygon(QPolygonF{{28, 10}, {28, 38}, {43, 38}});
}

void contrast(QPainter& p, const QColor& dark, const QColor& light)
{
    const QRectF r(7, 7, 34, 34);
    p.setPen(Qt::NoPen);
    p.setBrush(dark);
    // drawPie counts angles in sixteenths of a degree. Starting at 90° and sweeping 180° fills the
    // left half; starting at -90° fills the right half. The ring is outlined afterwards so it
    // covers the seam.
    p.drawPie(r, 90 * 16, 180 * 16);
    p.setBrush(light);
    p.drawPie(r, -90 * 16, 180 * 16);
    lines(p);
    p.drawEllipse(r);
}

void wand(QPainter& p)
{
    QPainterPath stick(QPointF(8, 42));
    stick.lineTo(29, 21);
    rimmedStroke(p, stick, kSteel, 4);
    fill(p, kYellow);
    p.drawPolygon(star(QPointF(33, 15), 10, 4.5, 5));
    p.setPen(QPen(kOrange, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 12), QPointF(16, 12));
    p.drawLine(QPointF(13, 9), QPointF(13, 15));
    p.drawLine(QPointF(37, 34), QPointF(43, 34));
    p.drawLine(QPointF(40, 31), QPointF(40, 37));
}

void arrowUp(QPainter& p)
{
    fill(p, kGreen);
    p.drawPolygon(QPolygonF{{24, 5}, {42, 24}, {31, 24}, {31, 43}, {17, 43}, {17, 24}, {6, 24}});
}

// translate(48) followed by scale(-1) maps x to 48 - x, which flips the drawing inside the design
// box instead of off it. Only plain functions can be passed, unlike at(), which takes any
// callable.
void mirrored(QPainter& p, bool horizontal, void (*draw)(QPainter&))
{
    p.save();
    if (horizontal) {
        p.translate(48, 0);
        p.scale(-1, 1);
    } else {
        p.translate(0, 48);
        p.scale(1, -1);
    }
    draw(p);
    p.restore();
}

} // namespace pigmenta::skin::detail
