/*
 * Draws one printed page on a QPainter. A picture page cuts out its part of the image through the
 * layout functions and draws it without smoothing, in bands when it is large, then the caption and
 * page map. The key page draws one entry per paint with its symbol, swatch and label. The helpers
 * in the anonymous namespace convert layout rectangles and build the grey images the symbols are
 * drawn from; drawJobPage supplies the frame and selects the caption font before either page is
 * drawn.
 */
#include "print/page_painter.h"

#include "acquire/image_file.h"
#include "doc/strings.h"
#include "pattern/number_glyphs.h"
#include "pattern/render_passes.h" // the fill tiles: the key shows what the pattern paints
#include "print/layout/page_layout.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

namespace pigmenta {

namespace {

constexpr int kCaptionPoints = 8;
// Windows' dark grey brush: the current page in the page map.
const QColor kCurrentPage(64, 64, 64);

QRectF toQRect(const DeviceRect& r)
{
    return QRectF(r.left, r.top, r.width, r.height);
}
QRect toQRectInt(const DeviceRect& r)
{
    // Narrows each int64 field to int for QPainter's integer rectangles.
    return QRect(int(r.left), int(r.top), int(r.width), int(r.height));
}

QList<QRgb> greyRamp()
{
    // Entry i is grey i, so each byte of the 8-bit images below draws as that brightness.
    QList<QRgb> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(i, i, i);
    return table;
}

// The part of a picture as an image that shares the picture's pixels where
// the layout allows (8 and 24 bits a pixel), so a page costs no copy of its
// part. Rows of `part` count from the bottom; QImage rows from the top.
QImage partImage(const WA& image, const Rect& part)
{
    const QImage whole = toQImage(image);
    if (whole.isNull()) return QImage();
    // Converts the part's top edge, counted from the bottom, into a QImage row counted from the
    // top.
    const int top = image.height() - part.top();
    // The byte offset of column part.x assumes a whole number of bytes per pixel.
    const int bytesPerPixel = whole.depth() / 8;
    const uchar* first = whole.constBits() + qsizetype(top) * whole.bytesPerLine() +
                         qsizetype(part.x) * bytesPerPixel;
    // The wrapper keeps `whole` (and through it the picture's buffer) alive.
    QImage view(
        first, part.width, part.height, whole.bytesPerLine(), whole.format(),
        [](void* info) { delete static_cast<QImage*>(info); }, new QImage(whole));
    // A view built from raw bits has no colour table; an indexed part needs the picture's.
    if (whole.format() == QImage::Format_Indexed8) view.setColorTable(whole.colorTable());
    return view;
}

// Nearest picture pixel for every device dot: printed patterns keep their
// hard edges and numbers (dropped lines, never blended ones).
void drawStretched(QPainter& painter, const QRectF& target, const QImage& image,
                   const QRectF& source)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.drawImage(target, image, source);
}

void drawCaption(QPainter& painter, const PageFrame& frame, int n, int page)
{
    const QString text = QString::fromUtf8(LoadString(str::PageCaption)).arg(page).arg(n * n);
    const QFontMetrics metrics(painter.font(), painter.device());
    // The text box starts at twice the left offset and at the top offset, inside a frame-sized
    // box; pageMapCells places the map from this box's height.
    const QRect box =
        metrics.boundingRect(QRect(2 * frame.offsetX, frame.offsetY, frame.width, frame.height),
                             Qt::AlignLeft | Qt::AlignTop, text);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);

    const DeviceRect caption{box.left(), box.top(), box.width(), box.height()};
    const std::vector<DeviceRect> cells = pageMapCells(caption, n);
    for (size_t i = 0; i < cells.size(); ++i) {
        // Page numbers are i + 1: the current page is filled dark and the rest white.
        painter.setBrush(int(i) + 1 == page ? kCurrentPage : QColor(Qt::white));
        painter.drawRect(toQRectInt(cells[i]));
    }
    // Resets the brush so later rectangles on the page are not filled.
    painter.setBrush(Qt::NoBrush);
}

// Symbol of colour `i` as the pattern marks it: the number glyph (method 5),
// else the 8 x 8 texture or shade the fill pass paints, repeated to 32 x 32.
QImage keySymbol(int i, int colorCount, int method, const std::vector<int>& numbers)
{
    if (method == 5) {
        // The paint's own number when the pattern shows catalogue numbers.
        const NumberStamp stamp = numberStamp(i < int(numbers.size()) ? numbers[size_t(i)] : i + 1);
        // When there is no stamp for this number, the key shows no symbol.
        if (stamp.empty()) return QImage();
        QImage img(stamp.width, kNumberGlyphSize, QImage::Format_Indexed8);
        img.setColorTable(greyRamp());
        for (int j = 0; j < kNumberGlyphSize; ++j) // glyph rows are stored bottom first
            std::memcpy(img.scanLine(kNumberGlyphSize - 1 - j),
                        stamp.pixels.data() + size_t(stamp.width) * size_t(j), size_t(stamp.width));
        return img;
    }
    // Only the first kTiledColors paints have a tile; later ones show no symbol.
    if (i >= kTiledColors) return QImage();
    const FillTiles tiles = makeFillTiles(method, colorCount);
    QImage img(32, 32, QImage::Format_Indexed8);
    img.setColorTable(greyRamp());
    for (int r = 0; r < 32; ++r) {
        uchar* line = img.scanLine(31 - r);
        for (int c = 0; c < 32; ++c)
            line[c] = tiles.value[r % 8][i][c % 8];
    }
    return img;
}

} // namespace

PageFrame pageFrameOf(const QPagedPaintDevice& device)
{
    PageFrame f = pageFrameOfDevice(device);
    const QPageLayout layout = device.pageLayout();
    const int dpi = f.dpiX;
    // Uses the horizontal resolution for both axes. The paint rectangle's corner gives the
    // printable area's offset on the sheet, in device dots.
    const QRect paint = layout.paintRectPixels(dpi);
    f.offsetX = paint.left();
    f.offsetY = paint.top();
    return f;
}

PageFrame pageFrameOfDevice(const QPaintDevice& device)
{
    PageFrame f;
    f.width = device.width();
    f.height = device.height();
    f.dpiX = device.logicalDpiX();
    f.dpiY = device.logicalDpiY();
    return f;
}

void selectCaptionFont(QPainter& painter)
{
    QFont font(QStringLiteral("Arial"), kCaptionPoints);
    font.setStyleHint(QFont::SansSerif);
    // Resolving the font for the device turns 8 points into that device's dots.
    painter.setFont(QFont(font, painter.device()));
}

bool drawPicturePage(QPainter& painter, const PageFrame& frame, const WA& image, int n, int page,
                     QString* error, int64_t bandedAbove)
{
    if (image.isNull()) {
        if (error) *error = QStringLiteral("There is nothing to print.");
        return false;
    }
    const Rect part = pagePart(image.width(), image.height(), n, page);
    const DeviceRect placed =
        pictureRect(frame.width, frame.height, image.width(), image.height(), n, page);
    // An empty part or placement draws no picture, but the caption is still drawn and the page
    // counts as drawn.
    if (!part.isEmpty() && placed.width > 0 && placed.height > 0) {
        const QImage source = partImage(image, part);
        if (source.isNull()) {
            if (error)
                *error = QStringLiteral("Not enough memory to print page %1 (%2 x %3 pixels).")
                             .arg(page)
                             .arg(part.width)
                             .arg(part.height);
            return false;
        }
        const int64_t bytes = int64_t(source.bytesPerLine()) * source.height();
        // A 24-bit part of 3000 x 2000 has about 9000 bytes a line, 18 million in all. That is
        // above the default 10 million, so it is drawn as ten bands of 200 rows.
        if (bytes <= bandedAbove) {
            drawStretched(painter, toQRect(placed), source, QRectF(source.rect()));
        } else {
            for (const PrintBand& band : pictureBands(part.height, placed.height))
                drawStretched(painter,
                              QRectF(placed.left, placed.top + band.top, placed.width, band.height),
                              source, QRectF(0, band.firstRow, part.width, band.rows));
        }
    }
    drawCaption(painter, frame, n, page);
    return true;
}

QString keyLabel(const CFlossColor& color)
{
    const QString name = QString::fromStdString(color.name);
    const QString brand = QString::fromStdString(color.brand);
    // -1 means no catalogue number: the label is name and brand only, each on its own indented
    // line.
    if (color.catalogNumber == -1) return QStringLiteral("  %1\n  %2").arg(name, brand);
    return QStringLiteral("  %1\n  %2, %3").arg(name).arg(color.catalogNumber).arg(brand);
}

void drawColorKeyPage(QPainter& painter, const PageFrame& frame,
                      const std::vector<CFlossColor>& colors, int method, const std::vector<int>& numbers)
{
    const KeyLayout layout = keyLayout(frame.width, frame.height, frame.dpiX, frame.dpiY);
    const int count = int(colors.size());
    // Measures with the font the caller selected, which is the caption font when reached through
    // drawJobPage.
    const QFontMetrics metrics(painter.font(), painter.device());
    painter.setPen(Qt::black);
    for (int i = 0; i < count; ++i) {
        const KeyEntry e = keyEntry(layout, i);
        const QImage symbol = keySymbol(i, count, method, numbers);
        if (method == 5) {
            // A four-digit stamp is wider than the glyph square: widen the box about its centre.
            QRectF box = toQRect(e.number);
            // Take a stamp twice the glyph size wide: wider equals the box width, so the box grows
            // by half its width on each side and stays centred.
            const double wider = box.width() * (symbol.width() - kNumberGlyphSize) / kNumberGlyphSize;
            box.adjust(-wider / 2, 0, wider / 2, 0);
            if (!symbol.isNull()) drawStretched(painter, box, symbol, QRectF(symbol.rect()));
        } else {
            if (!symbol.isNull())
                drawStretched(painter, toQRect(e.symbol), symbol, QRectF(symbol.rect()));
            painter.setBrush(Qt::NoBrush);
            // Frames the symbol square; numbered keys draw no frame.
            painter.drawRect(toQRectInt(e.symbol));
        }
        const CFlossColor& c = colors[size_t(i)];
        painter.setBrush(QColor(c.red, c.green, c.blue));
        painter.drawRect(toQRectInt(e.swatch));
        painter.setBrush(Qt::NoBrush);

        const QString label = keyLabel(c);
        const QRect size =
            metrics.boundingRect(QRect(0, 0, frame.width, frame.height), Qt::AlignLeft, label);
        // The label is measured in a frame-sized box, then centred vertically on the swatch and
        // started at labelLeft.
        const QRect box(int(e.labelLeft), int(e.swatch.top + (e.swatch.height - size.height()) / 2),
                        size.width(), size.height());
        painter.drawText(box, Qt::AlignLeft, label);
    }
}

} // namespace pigmenta
