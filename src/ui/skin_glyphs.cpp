// The command glyphs, one drawing each, from the kit's pieces.

#include "ui/skin_glyphs.h"

#include "ui/skin_glyph_kit.h"

#include <QPainterPath>
#include <QString>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pigmenta::skin::detail {

namespace {

void drawStart(QPainter& p)
{
    fill(p, kGreen);
    p.drawEllipse(QPointF(24, 24), 19, 19);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF{{19, 14}, {35, 24}, {19, 34}});
}

// A 4 × 3 checker of 7.5 × 7 cells exactly fills the 30 × 21 flag. Ink cells are those where row +
// col is odd. The flag outline is redrawn last because the unoutlined cells cover its edge.
void drawFinish(QPainter& p)
{
    ink(p, 3);
    p.drawLine(QPointF(10, 6), QPointF(10, 43));
    const QRectF flag(11, 8, 30, 21);
    fill(p, kPaper);
    p.drawRect(flag);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            if ((row + col) % 2)
                p.drawRect(QRectF(flag.left() + col * 7.5, flag.top() + row * 7.0, 7.5, 7.0));
    lines(p);
    p.drawRect(flag);
}

void drawSettings(QPainter& p)
{
    ink(p, 3);
    for (qreal x : {13.0, 24.0, 35.0}) p.drawLine(QPointF(x, 6), QPointF(x, 42));
    // Three coloured sliders, one on each of the vertical rods at x = 13, 24 and 35, set at
    // different heights.
    const std::pair<QRectF, QColor> knobs[] = {{{8, 27, 10, 7}, kOrange},
                                               {{19, 11, 10, 7}, kBlue},
                                               {{30, 20, 10, 7}, kGreen}};
    for (const auto& [r, color] : knobs) {
        fill(p, color);
        p.drawRoundedRect(r, 2, 2);
    }
}

void drawSelect(QPainter& p)
{
    dashed(p);
    p.drawRect(QRectF(6, 6, 30, 28));
    // The cursor is defined with its tip at the origin and then moved so the tip lands at (25,
    // 22), inside the dashed rectangle's lower-right area.
    QPolygonF cursor{{0, 0}, {0, 17}, {4.5, 13}, {8, 20.5}, {11, 19}, {7.5, 12}, {13, 12}};
    cursor.translate(25, 22);
    p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPolygon(cursor);
}

void drawSelectArea(QPainter& p)
{
    // The third curve returns to the start point, which closes the lasso loop. The rope begins at
    // (18, 28), where the second curve ends.
    QPainterPath lasso(QPointF(10, 14));
    lasso.cubicTo(14, 4, 40, 4, 42, 16);
    lasso.cubicTo(44, 28, 26, 32, 18, 28);
    lasso.cubicTo(10, 26, 6, 20, 10, 14);
    dashed(p);
    p.drawPath(lasso);
    QPainterPath rope(QPointF(18, 28));
    rope.cubicTo(14, 32, 20, 36, 16, 40);
    rope.cubicTo(14, 43, 10, 42, 12, 38);
    lines(p, 2);
    p.drawPath(rope);
}

// Kind 1 leaves the area unfilled and crosses it out. Kind 2 fills it and punches a paper hole
// with its own dashed edge. Any other value draws like kind 0.
void drawSelection(QPainter& p, int kind) // 0 all, 1 none, 2 invert
{
    const QRectF outer(6, 6, 36, 36);
    if (kind != 1) {
        p.setPen(Qt::NoPen);
        p.setBrush(kSky);
        p.drawRect(outer);
    }
    if (kind == 2) {
        // The pen is still off from the fill above, so the hole is filled without an outline
        // before dashed() draws its edge.
        p.setBrush(kPaper);
        p.drawRect(QRectF(16, 16, 16, 16));
        dashed(p);
        p.drawRect(QRectF(16, 16, 16, 16));
    }
    dashed(p);
    p.drawRect(outer);
    if (kind == 1) {
        p.setPen(QPen(kRed, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(15, 15), QPointF(33, 33));
        p.drawLine(QPointF(33, 15), QPointF(15, 33));
    }
}

void drawFill(QPainter& p)
{
    // The bucket is drawn around the origin and tilted -25° about (26, 21). The handle arc (0 to
    // 180·16, the upper half) comes before the body so the body hides the handle's ends. The drop
    // is drawn after restore and stays upright.
    p.save();
    p.translate(21, 26);
    p.rotate(-25);
    lines(p, 2.2);
    p.drawArc(QRectF(-9, -22, 18, 20), 0, 180 * 16);
    fill(p, kGrey);
    p.drawPolygon(QPolygonF{{-12, -10}, {12, -10}, {9, 14}, {-9, 14}});
    fill(p, kSteel);
    p.drawEllipse(QRectF(-12, -13, 24, 6));
    p.restore();
    QPainterPath drop(QPointF(39, 22));
    drop.cubicTo(43, 29, 45, 33, 42, 37);
    drop.cubicTo(40, 40, 35, 39, 35, 35);
    drop.cubicTo(35, 31, 37, 28, 39, 22);
    fill(p, kBlue);
    p.drawPath(drop);
}

void drawPickColor(QPainter& p)
{
    // The pipette is drawn along the x axis and rotated -45° about (26, 22), which puts its tip,
    // local x = -21, near (11, 37). The blue drop at (8, 41) therefore falls just below the tip.
    p.save();
    p.translate(26, 22);
    p.rotate(-45);
    fill(p, kPaper);
    p.drawPolygon(QPolygonF{{-21, 0}, {-14, -3.5}, {8, -3.5}, {8, 3.5}, {-14, 3.5}});
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF{{-19, 0}, {-14, -2.2}, {-4, -2.2}, {-4, 2.2}, {-14, 2.2}});
    fill(p, kSteel);
    p.drawRect(QRectF(6, -5.5, 4, 11));
    fill(p, kRed);
    p.drawEllipse(QRectF(10, -6.5, 13, 13));
    p.restore();
    fill(p, kBlue);
    p.drawEllipse(QPointF(8, 41), 3, 3);
}

void drawSwatches(QPainter& p)
{
    // Three 22-unit cards, each offset by 8 along the diagonal. Later cards overlap earlier ones.
    const std::pair<QRectF, QColor> cards[] = {
        {{5, 5, 22, 22}, kRed}, {{13, 13, 22, 22}, kGreen}, {{21, 21, 22, 22}, kBlue}};
    for (const auto& [r, color] : cards) {
        fill(p, color);
        p.drawRoundedRect(r, 3, 3);
    }
}

void drawRotate(QPainter& p)
{
    // Scale 0.45 shifted by 13.2 maps the box centre (24, 24) onto itself, so the shrunken picture
    // stays centred inside the clockwise arc (negative span).
    at(p, 13.2, 13.2, 0.45, pictureShape);
    arcArrow(p, QRectF(6, 6, 36, 36), 150, -250, kBlue);
}

void drawResize(QPainter& p)
{
    fill(p, kSky);
    p.drawRect(QRectF(16, 16, 16, 16));
    // Each arrow starts just outside a corner of the central square and points to the matching
    // corner of the box.
    const QPointF corners[][2] = {{{15, 15}, {5, 5}}, {{33, 15}, {43, 5}},
                                  {{15, 33}, {5, 43}}, {{33, 33}, {43, 43}}};
    for (const auto& c : corners) arrow(p, c[0], c[1], kOrange, 2.6);
}

void drawCrop(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    // Two L-shaped crop bars in different colours interlock around the centre. Square caps and
    // mitre joins keep their corners sharp.
    p.setPen(QPen(kInk, 4.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPolyline(QPolygonF{{12, 4}, {12, 36}, {44, 36}});
    p.setPen(QPen(kSteel, 4.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPolyline(QPolygonF{{4, 12}, {36, 12}, {36, 44}});
}

void drawReset(QPainter& p)
{
    at(p, 13.2, 13.2, 0.45, pictureShape);
    // This is the same centred picture as drawRotate, with a counter-clockwise 270° arc instead.
    arcArrow(p, QRectF(6, 6, 36, 36), 30, 270, kOrange);
}

void drawSun(QPainter& p)
{
    p.setPen(QPen(kOrange, 3, Qt::SolidLine, Qt::RoundCap));
    // Eight rays 45° apart, each running from radius 14 to radius 20 around the centre.
    for (int k = 0; k < 8; ++k) {
        const qreal a = k * std::numbers::pi / 4;
        p.drawLine(QPointF(24 + 14 * std::cos(a), 24 + 14 * std::sin(a)),
                   QPointF(24 + 20 * std::cos(a), 24 + 20 * std::sin(a)));
    }
    fill(p, kYellow);
    p.drawEllipse(QPointF(24, 24), 9.5, 9.5);
}

void drawMoon(QPainter& p)
{
    QPainterPath disc;
    // The crescent is a disc minus an overlapping disc offset to the upper right, so only one path
    // is filled.
    disc.addEllipse(QPointF(24, 24), 17, 17);
    QPainterPath bite;
    bite.addEllipse(QPointF(33, 17), 14, 14);
    fill(p, QColor(0x3a, 0x4a, 0x7a));
    p.drawPath(disc.subtracted(bite));
}

void drawSharpen(QPainter& p)
{
    fill(p, kPaper);
    p.drawPolygon(QPolygonF{{24, 5}, {44, 41}, {4, 41}});
    fill(p, kSteel);
    p.drawPolygon(QPolygonF{{24, 5}, {44, 41}, {24, 41}});
}

void drawSmooth(QPainter& p)
{
    // Three identical waves at y = 14, 24 and 34, each made of two cubic segments, drawn as
    // strokes with no fill.
    for (qreal y : {14.0, 24.0, 34.0}) {
        QPainterPath wave(QPointF(5, y));
        wave.cubicTo(14, y - 8, 20, y + 8, 28, y);
        wave.cubicTo(34, y - 6, 38, y + 6, 43, y);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kBlue, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(wave);
    }
}

void drawBlocks(QPainter& p)
{
    const QColor colors[] = {kSky,   kBlue,  kGreen, kYellow, kGreen,
                             kSteel, kOrange, kRed,  kPaper};
    p.setPen(Qt::NoPen);
    // Cell i sits at column i % 3 and row i / 3. For example, i = 5 is column 2, row 1, at (30,
    // 18).
    for (int i = 0; i < 9; ++i) {
        p.setBrush(colors[i]);
        p.drawRect(QRectF(6 + (i % 3) * 12, 6 + (i / 3) * 12, 12, 12));
    }
    lines(p);
    p.drawRect(QRectF(6, 6, 36, 36));
}

void drawPatternType(QPainter& p)
{
    const QRectF cells[] = {{6, 6, 16, 16}, {26, 6, 16, 16}, {6, 26, 16, 16}, {26, 26, 16, 16}};
    fill(p, kPaper);
    for (const QRectF& c : cells) p.drawRect(c);
    label(p, cells[0], QStringLiteral("7"), 12, kInk);
    p.save();
    p.setClipRect(cells[1]);
    ink(p, 1.5);
    // Diagonals 5 units apart start left of the cell so the clip leaves the whole cell hatched.
    // restore then drops the clip.
    for (int k = -16; k < 16; k += 5)
        p.drawLine(QPointF(cells[1].left() + k, cells[1].bottom()),
                   QPointF(cells[1].left() + k + 16, cells[1].top()));
    p.restore();
    fill(p, kOrange);
    p.drawRect(cells[2]);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // The dot grid at 30 to 38 falls inside the bottom-right cell. That cell is only outlined
    // afterwards, with lines(), so the outline is not filled over the dots.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) p.drawEllipse(QPointF(30 + i * 4, 30 + j * 4), 1.1, 1.1);
    lines(p);
    p.drawRect(cells[3]);
}

void drawPatternSize(QPainter& p)
{
    const QRectF grid(5, 5, 28, 28);
    fill(p, kPaper);
    p.drawRect(grid);
    ink(p, 1.4);
    for (int k = 1; k < 3; ++k) {
        // Splits the 28-unit grid into thirds, so the lines fall at about 9.33 and 18.67 units in.
        const qreal d = k * grid.width() / 3;
        p.drawLine(QPointF(grid.left() + d, grid.top()), QPointF(grid.left() + d, grid.bottom()));
        p.drawLine(QPointF(grid.left(), grid.top() + d), QPointF(grid.right(), grid.top() + d));
    }
    arrow(p, QPointF(27, 27), QPointF(44, 44), kBlue, 3.2);
}

void drawBorders(QPainter& p)
{
    const QRectF r(6, 6, 36, 36);
    fill(p, kPaper);
    p.drawRect(r);
    QPainterPath edges(QPointF(6, 30));
    edges.cubicTo(18, 26, 22, 14, 30, 6);
    // moveTo starts a second, separate curve in the same path. The red pen set below also draws
    // the frame.
    edges.moveTo(20, 42);
    edges.cubicTo(26, 32, 34, 28, 42, 26);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kRed, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(edges);
    p.drawRect(r);
}

void drawEye(QPainter& p)
{
    // Two quadratic curves through the same end points form the almond outline. Iris, pupil and
    // highlight are layered on top, the last two without an outline.
    QPainterPath eye(QPointF(4, 24));
    eye.quadTo(24, 4, 44, 24);
    eye.quadTo(24, 44, 4, 24);
    fill(p, kPaper);
    p.drawPath(eye);
    fill(p, kBlue);
    p.drawEllipse(QPointF(24, 24), 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(24, 24), 3.5, 3.5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(21.5, 21.5), 1.6, 1.6);
}

void drawScanner(QPainter& p)
{
    // The lid is a slightly lighter grey, drawn before the base so the base covers its lower edge.
    fill(p, kGrey.lighter(112));
    p.drawPolygon(QPolygonF{{5, 24}, {9, 11}, {44, 17}, {43, 24}});
    fill(p, kGrey);
    p.drawRoundedRect(QRectF(4, 24, 40, 15), 3, 3);
    p.setPen(QPen(kGreen, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 31), QPointF(30, 31));
    fill(p, kSteel);
    p.drawEllipse(QPointF(38, 31), 2.2, 2.2);
}

void drawCamera(QPainter& p)
{
    fill(p, kSteel);
    p.drawRect(QRectF(14, 9, 14, 7));
    p.drawRoundedRect(QRectF(4, 14, 40, 27), 4, 4);
    fill(p, QColor(0x44, 0x4a, 0x55));
    p.drawEllipse(QPointF(24, 27), 10, 10);
    fill(p, kBlue);
    p.drawEllipse(QPointF(24, 27), 5.5, 5.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kSky);
    p.drawEllipse(QPointF(22, 25), 2, 2);
    fill(p, kYellow);
    p.drawRect(QRectF(35, 17.5, 6, 4));
}

void drawDevice(QPainter& p)
{
    // The cable is stroked first so the device body covers its start.
    QPainterPath cable(QPointF(30, 30));
    cable.cubicTo(38, 30, 36, 42, 44, 40);
    rimmedStroke(p, cable, kSteel, 2.5);
    fill(p, kGrey);
    p.drawRoundedRect(QRectF(6, 8, 24, 32), 3, 3);
    fill(p, kSky);
    p.drawRect(QRectF(10, 12, 16, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(18, 32), 2.2, 2.2);
}

void drawPaste(QPainter& p)
{
    fill(p, QColor(0xb0, 0x7a, 0x44));
    p.drawRoundedRect(QRectF(8, 7, 32, 37), 3, 3);
    fill(p, kPaper);
    p.drawRect(QRectF(13, 13, 22, 26));
    ink(p, 1.8);
    for (qreal y : {20.0, 25.0, 30.0}) p.drawLine(QPointF(17, y), QPointF(31, y));
    fill(p, kGrey);
    p.drawRoundedRect(QRectF(17, 4, 14, 7), 2, 2);
}

void drawExit(QPainter& p)
{
    fill(p, QColor(0x3b, 0x30, 0x2a));
    p.drawRect(QRectF(6, 5, 22, 38));
    fill(p, QColor(0x9c, 0x62, 0x3e));
    p.drawPolygon(QPolygonF{{6, 5}, {20, 9}, {20, 40}, {6, 43}});
    arrow(p, QPointF(24, 24), QPointF(45, 24), kRed, 4.0);
}

// The arc runs counter-clockwise from -60° to 150°. drawRedo reuses this drawing, flipped left to
// right.
void drawUndo(QPainter& p) { arcArrow(p, QRectF(8, 10, 32, 30), -60, 210, kBlue); }
void drawRedo(QPainter& p) { mirrored(p, true, drawUndo); }

void drawTitle(QPainter& p)
{
    fill(p, kPaper);
    p.drawRect(QRectF(4, 7, 40, 34));
    fill(p, kBlue);
    p.drawRect(QRectF(4, 7, 40, 9));
    label(p, QRectF(4, 16, 40, 25), QStringLiteral("T"), 18, kInk, true);
}

void drawTrash(QPainter& p)
{
    fill(p, kSteel);
    p.drawRect(QRectF(19, 5, 10, 4));
    p.drawRect(QRectF(8, 9, 32, 5));
    fill(p, kGrey);
    p.drawPolygon(QPolygonF{{11, 14}, {37, 14}, {34, 43}, {14, 43}});
    ink(p, 1.8);
    for (qreal x : {19.0, 24.0, 29.0}) p.drawLine(QPointF(x, 19), QPointF(x, 38));
}

void drawRoll(QPainter& p)
{
    fill(p, kPaper);
    p.drawRect(QRectF(10, 9, 28, 30));
    ink(p, 1.6);
    for (qreal y : {18.0, 23.0, 28.0}) p.drawLine(QPointF(14, y), QPointF(34, y));
    fill(p, kWood);
    p.drawRoundedRect(QRectF(6, 5, 36, 8), 4, 4);
    p.drawRoundedRect(QRectF(6, 35, 36, 8), 4, 4);
}

void drawNavigator(QPainter& p)
{
    // Two triangles on either side of a shared horizontal base make the compass needle, red
    // pointing up and grey pointing down.
    fill(p, kPaper);
    p.drawEllipse(QPointF(24, 24), 19, 19);
    fill(p, kRed);
    p.drawPolygon(QPolygonF{{24, 8}, {28.5, 24}, {19.5, 24}});
    fill(p, kGrey);
    p.drawPolygon(QPolygonF{{24, 40}, {28.5, 24}, {19.5, 24}});
    fill(p, kInk);
    p.drawEllipse(QPointF(24, 24), 2, 2);
}

void drawZoom(QPainter& p, int kind) // 0 in, 1 out, 2 actual, 3 fit
{
    magnifier(p);
    ink(p, 3);
    switch (kind) {
    // Kind 0 draws the vertical stroke and then falls through to the horizontal one, giving a
    // plus. Kind 1 gets only the minus. The marks are centred on the lens centre at (20, 20).
    case 0: p.drawLine(QPointF(20, 13), QPointF(20, 27)); [[fallthrough]];
    case 1: p.drawLine(QPointF(13, 20), QPointF(27, 20)); break;
    case 2: label(p, QRectF(6, 6, 28, 28), QStringLiteral("1:1"), 10, kInk); break;
    // Values other than 0 to 2 draw four corner brackets inside the lens.
    default:
        ink(p, 2);
        p.drawPolyline(QPolygonF{{12, 17}, {12, 12}, {17, 12}});
        p.drawPolyline(QPolygonF{{23, 12}, {28, 12}, {28, 17}});
        p.drawPolyline(QPolygonF{{12, 23}, {12, 28}, {17, 28}});
        p.drawPolyline(QPolygonF{{23, 28}, {28, 28}, {28, 23}});
    }
}

void drawGeneric(QPainter& p)
{
    fill(p, kSteel);
    p.drawRoundedRect(QRectF(8, 8, 32, 32), 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(24, 24), 5, 5);
}

// Pen, brush and transform changes made by these drawings are not undone here. paintGlyph's save
// and restore contain them. Combined glyphs use at() to overlay a shrunken piece, usually in the
// lower-right quadrant.
void drawGlyph(QPainter& p, Glyph g)
{
    switch (g) {
    case Glyph::Start: drawStart(p); break;
    case Glyph::Picture:
        pictureShape(p);
        // Scale 0.6 at (20, 20) puts the pencil's 48-unit box over 20 to 48.8, the lower-right
        // part of the picture.
        at(p, 20, 20, 0.6, pencil);
        break;
    case Glyph::Settings: drawSettings(p); break;
    case Glyph::Pattern: numberedField(p); break;
    case Glyph::Finish: drawFinish(p); break;
    case Glyph::New: page(p); break;
    case Glyph::Open: folder(p, true); break;
    case Glyph::LoadPicture:
        folder(p, false);
        at(p, 20, 18, 0.6, pictureShape);
        break;
    case Glyph::Paste: drawPaste(p); break;
    case Glyph::Scanner: drawScanner(p); break;
    case Glyph::Camera: drawCamera(p); break;
    case Glyph::Device: drawDevice(p); break;
    case Glyph::Save: floppy(p); break;
    case Glyph::SaveAs:
        // The floppy is shrunk to 40.8 units in the top-left, leaving space for the pencil
        // overlay.
        at(p, 0, 0, 0.85, floppy);
        at(p, 20, 20, 0.6, pencil);
        break;
    case Glyph::SavePicture:
        at(p, 0, 0, 0.85, floppy);
        at(p, 19, 20, 0.6, pictureShape);
        break;
    case Glyph::Print: printer(p); break;
    case Glyph::PrintSetup:
        printer(p);
        gear(p, QPointF(36, 36), 10, kSteel);
        break;
    case Glyph::PrintPreview:
        at(p, 0, 0, 0.9, page);
        at(p, 16, 16, 0.66, magnifier);
        break;
    case Glyph::Exit: drawExit(p); break;
    case Glyph::Colors: palette(p); break;
    case Glyph::BordersColor: drawBorders(p); break;
    case Glyph::PatternSize: drawPatternSize(p); break;
    case Glyph::PatternType: drawPatternType(p); break;
    case Glyph::Display: drawEye(p); break;
    case Glyph::Select: drawSelect(p); break;
    case Glyph::SelectArea: drawSelectArea(p); break;
    case Glyph::SelectAll: drawSelection(p, 0); break;
    case Glyph::SelectNone: drawSelection(p, 1); break;
    case Glyph::SelectInvert: drawSelection(p, 2); break;
    case Glyph::Text:
        label(p, QRectF(4, 0, 40, 42), QStringLiteral("A"), 36, kInk, true);
        p.setPen(QPen(kBlue, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 43), QPointF(38, 43));
        break;
    case Glyph::InsertPicture:
        at(p, 0, 5, 0.88, pictureShape);
        plusBadge(p, QPointF(38, 11), kGreen, true);
        break;
    case Glyph::Draw: pencil(p); break;
    case Glyph::Line:
        p.setPen(QPen(kBlue, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9, 39), QPointF(39, 9));
        fill(p, Qt::white);
        p.drawEllipse(QPointF(9, 39), 3.5, 3.5);
        p.drawEllipse(QPointF(39, 9), 3.5, 3.5);
        break;
    case Glyph::Rectangle:
        fill(p, kSky);
        p.drawRect(QRectF(7, 11, 34, 26));
        break;
    case Glyph::Ellipse:
        fill(p, kSky);
        p.drawEllipse(QRectF(5, 11, 38, 26));
        break;
    case Glyph::Fill: drawFill(p); break;
    case Glyph::Eraser:
        eraser(p);
        lines(p, 2);
        p.drawLine(QPointF(8, 43), QPointF(40, 43));
        break;
    case Glyph::RemoveSpots: {
        fill(p, kPaper);
        p.drawRect(QRectF(4, 4, 32, 32));
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        const QPointF spots[] = {{10, 11}, {20, 8}, {29, 14}, {12, 24}, {24, 20}, {9, 31}};
        for (const QPointF& s : spots) p.drawEllipse(s, 1.8, 1.8);
        at(p, 16, 16, 0.66, eraser);
        break;
    }
    case Glyph::ColorInfo:
        drawSwatches(p);
        // at() takes any callable, so a lambda can set the badge's text and colour here.
        at(p, 22, 22, 0.52, [](QPainter& q) {
            badge(q, QPointF(24, 24), 19, kBlue, QStringLiteral("i"), true);
        });
        break;
    case Glyph::PickColor: drawPickColor(p); break;
    case Glyph::SelectColor: drawSwatches(p); break;
    case Glyph::Rotate: drawRotate(p); break;
    case Glyph::RotateLeft: mirrored(p, true, drawRotate); break;
    case Glyph::FlipHorizontal: flipHorizontal(p); break;
    case Glyph::FlipVertical:
        // Rotating 90° about the box centre turns the flip drawing sideways, so its mirror axis
        // becomes horizontal.
        p.save();
        p.translate(24, 24);
        p.rotate(90);
        p.translate(-24, -24);
        flipHorizontal(p);
        p.restore();
        break;
    case Glyph::Filter: wand(p); break;
    case Glyph::Resize: drawResize(p); break;
    case Glyph::Crop: drawCrop(p); break;
    case Glyph::Reset: drawReset(p); break;
    case Glyph::Lighter: drawSun(p); break;
    case Glyph::Darker: drawMoon(p); break;
    case Glyph::MoreContrast: contrast(p, kInk, kPaper); break;
    case Glyph::LessContrast: contrast(p, QColor(0x8a, 0x8e, 0x96), QColor(0xc8, 0xcb, 0xd0)); break;
    case Glyph::Sharpen: drawSharpen(p); break;
    case Glyph::Smooth: drawSmooth(p); break;
    case Glyph::ReduceColors:
        at(p, 0, 0, 0.85, palette);
        plusBadge(p, QPointF(38, 38), kRed, false);
        break;
    case Glyph::Blocks: drawBlocks(p); break;
    case Glyph::Undo: drawUndo(p); break;
    case Glyph::Redo: drawRedo(p); break;
    case Glyph::Help: badge(p, QPointF(24, 24), 19, kBlue, QStringLiteral("?"), false); break;
    case Glyph::Info: badge(p, QPointF(24, 24), 19, kBlue, QStringLiteral("i"), true); break;
    case Glyph::Options: gear(p, QPointF(24, 24), 20, kSteel); break;
    case Glyph::Up: arrowUp(p); break;
    case Glyph::Down: mirrored(p, false, arrowUp); break;
    case Glyph::Title: drawTitle(p); break;
    case Glyph::Trash: drawTrash(p); break;
    case Glyph::Roll: drawRoll(p); break;
    case Glyph::Navigator: drawNavigator(p); break;
    case Glyph::ZoomIn: drawZoom(p, 0); break;
    case Glyph::ZoomOut: drawZoom(p, 1); break;
    case Glyph::ZoomActual: drawZoom(p, 2); break;
    case Glyph::ZoomFit: drawZoom(p, 3); break;
    case Glyph::Generic: drawGeneric(p); break;
    }
}

} // namespace

void paintGlyph(QPainter& painter, Glyph glyph, const QRectF& target)
{
    // The glyph is fitted as the largest square inside `target` and centred in it. For a 100 × 60
    // target, side is 60, the origin moves 20 units in from the left, and the scale is 60 / 48 =
    // 1.25. A target with zero or negative width or height draws nothing.
    const qreal side = std::min(target.width(), target.height());
    if (side <= 0) return;
    // save and restore keep the render hints, transform, pen and brush changed by the drawing from
    // reaching the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(target.center().x() - side / 2, target.center().y() - side / 2);
    painter.scale(side / 48.0, side / 48.0);
    drawGlyph(painter, glyph);
    painter.restore();
}

} // namespace pigmenta::skin::detail
