#include "acquire/image_file.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

namespace pigmenta {

namespace {

constexpr double kInchesPerMetre = 39.37007874015748;

int toDpi(int dotsPerMetre)
{
    const int dpi = int(dotsPerMetre / kInchesPerMetre + 0.5);
    return (dpi > 0 && dpi < 65536) ? dpi : 96;
}

int toDotsPerMetre(int dpi) { return int(dpi * kInchesPerMetre + 0.5); }

// Keeps the WA's shared pixel buffer alive while a QImage wraps it.
void releaseWrapped(void* info) { delete static_cast<WA*>(info); }

QList<QRgb> colorTable(const WA& image, int count)
{
    QList<QRgb> table(count);
    for (int i = 0; i < count; ++i) {
        const PALETTEENTRY& e = image.palette()[i];
        table[i] = qRgb(e.peRed, e.peGreen, e.peBlue);
    }
    return table;
}

} // namespace

WA fromQImage(const QImage& source)
{
    if (source.isNull()) return WA();
    const QList<QRgb> colours = source.colorTable();
    const bool opaqueTable =
        std::all_of(colours.begin(), colours.end(), [](QRgb c) { return qAlpha(c) == 255; });
    // A palette with transparent entries is laid over white like any other
    // picture with alpha, rather than showing the hidden colours.
    if (source.format() == QImage::Format_Indexed8 && opaqueTable) {
        PALETTEENTRY pal[256] = {};
        const QList<QRgb> table = source.colorTable();
        for (int i = 0; i < table.size() && i < 256; ++i)
            pal[i] = PALETTEENTRY{uint8_t(qRed(table[i])), uint8_t(qGreen(table[i])),
                                  uint8_t(qBlue(table[i])), 0};
        WA img = WA::create(WA_PAL256, source.width(), source.height(), pal);
        if (img.isNull()) return img;
        uint8_t* bits = img.bitsWrite();
        for (int r = 0; r < source.height(); ++r)
            std::memcpy(bits + size_t(r) * img.bytesPerRow(), source.constScanLine(r),
                        size_t(source.width()));
        img.setResolution(uint32_t(toDpi(source.dotsPerMeterX())) |
                          (uint32_t(toDpi(source.dotsPerMeterY())) << 16));
        return img;
    }
    QImage rgb = source;
    if (rgb.hasAlphaChannel() || !opaqueTable) {
        QImage flat(rgb.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(0, 0, rgb);
        p.end();
        rgb = flat;
    }
    rgb = rgb.convertToFormat(QImage::Format_BGR888);
    if (rgb.isNull()) return WA();
    WA img = WA::create(WA_TRUECOLOR, rgb.width(), rgb.height());
    if (img.isNull()) return img;
    uint8_t* bits = img.bitsWrite();
    const size_t rowBytes = size_t(rgb.width()) * 3;
    for (int r = 0; r < rgb.height(); ++r)
        std::memcpy(bits + size_t(r) * img.bytesPerRow(), rgb.constScanLine(r), rowBytes);
    img.setResolution(uint32_t(toDpi(source.dotsPerMeterX())) |
                      (uint32_t(toDpi(source.dotsPerMeterY())) << 16));
    return img;
}

QImage toQImage(const WA& image)
{
    if (image.isNull()) return QImage();
    QImage out;
    switch (image.type()) {
    case WA_TRUECOLOR:
    case WA_PAL256:
    case WA_GREY: {
        const QImage::Format fmt =
            image.type() == WA_TRUECOLOR ? QImage::Format_BGR888 : QImage::Format_Indexed8;
        out = QImage(image.bits(), image.width(), image.height(), image.bytesPerRow(), fmt,
                     releaseWrapped, new WA(image));
        if (fmt == QImage::Format_Indexed8) out.setColorTable(colorTable(image, 256));
        break;
    }
    case WA_BILEVEL:
    case WA_PAL16: {
        out = QImage(image.width(), image.height(), QImage::Format_Indexed8);
        out.setColorTable(colorTable(image, image.type() == WA_BILEVEL ? 2 : 16));
        for (int r = 0; r < image.height(); ++r) {
            uchar* dst = out.scanLine(r);
            const int y = image.height() - 1 - r;
            for (int x = 0; x < image.width(); ++x) {
                uint8_t v, g, b;
                image.GetPixel(x, y, v, g, b);
                dst[x] = v;
            }
        }
        break;
    }
    default:
        return QImage();
    }
    out.setDotsPerMeterX(toDotsPerMetre(image.xDpi()));
    out.setDotsPerMeterY(toDotsPerMetre(image.yDpi()));
    return out;
}

WA loadPicture(const QString& path, QString* error)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // Qt's default of 256 MiB refuses photos above about 67 megapixels;
    // our image container holds up to 2 GiB.
    reader.setAllocationLimit(2048);
    QImage img = reader.read();
    // Pictures enter as true colour, whatever the file stores.
    if (img.format() == QImage::Format_Indexed8) img = img.convertToFormat(QImage::Format_ARGB32);
    if (img.isNull()) {
        if (error) {
            *error = QFileInfo::exists(path)
                         ? QStringLiteral("Cannot read the picture %1: %2")
                               .arg(path, reader.errorString())
                         : QStringLiteral("The picture %1 does not exist.").arg(path);
        }
        return WA();
    }
    WA wa = fromQImage(img);
    if (wa.isNull() && error)
        *error = QStringLiteral("The picture %1 is too large to hold in memory.").arg(path);
    return wa;
}

bool savePicture(const WA& image, const QString& path, QString* error)
{
    const QImage img = toQImage(image);
    if (img.isNull()) {
        if (error) *error = QStringLiteral("There is no image to save.");
        return false;
    }
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(format)) {
        if (error)
            *error = QStringLiteral("Unknown picture format \"%1\" for %2.")
                         .arg(QString::fromLatin1(format), path);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    QImageWriter writer(&file, format);
    if (!writer.write(img)) {
        if (error) *error = QStringLiteral("Cannot write %1: %2").arg(path, writer.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error) *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace pigmenta
