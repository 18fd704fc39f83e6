#include "acquire/image_file.h"

#include "acquire/decoder_messages.h"
#include "acquire/jpeg_direct.h"
#include "acquire/system_path.h"
#include "palette/archive.h"
#include "palette/atomic_file.h"
#include "palette/regular_file.h"
#include "pattern/resource_limits.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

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
    WA img = WA::create(WA_TRUECOLOR, rgb.width(), rgb.height());
    if (img.isNull()) return img;
    uint8_t* bits = img.bitsWrite();
    const size_t rowBytes = size_t(rgb.width()) * 3;
    // Converted a band of rows at a time rather than as a whole: a second
    // full-size copy of a large picture would cost as much as the result.
    constexpr int kBand = 256;
    for (int top = 0; top < rgb.height(); top += kBand) {
        const int rows = std::min(kBand, rgb.height() - top);
        const bool direct = rgb.format() == QImage::Format_BGR888;
        const QImage band =
            direct ? rgb
                   : rgb.copy(0, top, rgb.width(), rows).convertToFormat(QImage::Format_BGR888);
        if (band.isNull()) return WA();
        const int first = direct ? top : 0; // the band's row of picture row `top`
        for (int r = 0; r < rows; ++r)
            std::memcpy(bits + size_t(top + r) * img.bytesPerRow(), band.constScanLine(first + r),
                        rowBytes);
    }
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

namespace {

QString pictureError(const QString& path, const QString& why)
{
    return QStringLiteral("Cannot read the picture %1: %2").arg(path, why);
}

QString tooLarge(const QString& path, const std::string& problem)
{
    return pictureError(path, QString::fromStdString(problem) +
                                  QStringLiteral(" Make it smaller in another program first."));
}

QString damagedWarning(const QString& path, const QString& damage)
{
    return QStringLiteral("The picture %1 seems damaged; part of it may be missing (%2).")
        .arg(path, damage);
}

} // namespace

WA loadPicture(const QString& path, QString* error, QString* warning)
{
    const auto failWith = [&](const QString& message) {
        if (error) *error = message;
        return WA();
    };
    if (warning) warning->clear();
    // Opened without blocking and checked to be a regular file first: a FIFO
    // or a device would otherwise hang the reader.
    std::string why;
    const int fd = openRegularFile(systemPath(path), &why);
    if (fd < 0) {
        if (errno == ENOENT)
            return failWith(QStringLiteral("The picture %1 does not exist.").arg(path));
        return failWith(pictureError(path, QString::fromLocal8Bit(why)));
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failWith(pictureError(path, file.errorString()));
    }
    DecoderMessages messages;
    // The content decides the format; the extension only helps formats that
    // cannot be told by their first bytes.
    QByteArray format = QImageReader::imageFormat(&file);
    if (format.isEmpty()) format = QFileInfo(path).suffix().toLower().toLatin1();
    QImageReader reader(&file, format);
    reader.setAutoTransform(true);
    // The decoder's own buffer, 4 bytes a pixel, is the largest one; a decoder
    // that does not tell its size beforehand stops there.
    reader.setAllocationLimit(int(kMaxImagePixels * 4 / (1024 * 1024)) + 1);
    const QSize announced = reader.size();
    if (announced.isValid())
        if (const auto problem = pictureSizeProblem(announced.width(), announced.height()))
            return failWith(tooLarge(path, *problem));
    // A plain JPEG is decoded straight into the picture's rows: the same
    // libjpeg and the same settings as Qt's reader, so the same pixels, at a
    // third of the memory and without the conversion below. Qt's reader has
    // read the header only; it takes the file when the direct road declines
    // (and when Qt would turn the picture by its EXIF orientation).
    if (format == "jpeg" && announced.isValid() &&
        reader.transformation() == QImageIOHandler::TransformationNone) {
        QSize density;
        WA direct = decodeJpegDirectly(file.handle(), &density);
        if (!direct.isNull()) {
            if (!density.isValid()) {
                const QImage plain(1, 1, QImage::Format_RGB32); // Qt's default density
                density = QSize(plain.dotsPerMeterX(), plain.dotsPerMeterY());
            }
            direct.setResolution(uint32_t(toDpi(density.width())) |
                                 (uint32_t(toDpi(density.height())) << 16));
            if (warning && !messages.damage().isEmpty())
                *warning = damagedWarning(path, messages.damage());
            return direct;
        }
    }
    QImage img = reader.read();
    // Pictures enter as true colour, whatever the file stores.
    // An opaque colour table goes straight to the container's layout; only
    // transparent entries need the detour through alpha (laid over white).
    if (img.format() == QImage::Format_Indexed8) {
        const QList<QRgb> table = img.colorTable();
        const bool opaque =
            std::all_of(table.begin(), table.end(), [](QRgb c) { return qAlpha(c) == 255; });
        img = img.convertToFormat(opaque ? QImage::Format_BGR888 : QImage::Format_ARGB32);
    }
    if (img.isNull()) {
        QString reason = reader.errorString();
        if (!messages.damage().isEmpty()) reason += QStringLiteral(" (%1)").arg(messages.damage());
        return failWith(pictureError(path, reason));
    }
    if (const auto problem = pictureSizeProblem(img.width(), img.height()))
        return failWith(tooLarge(path, *problem));
    WA wa = fromQImage(img);
    if (wa.isNull())
        return failWith(QStringLiteral("The picture %1 is too large to hold in memory.").arg(path));
    if (warning && !messages.damage().isEmpty()) *warning = damagedWarning(path, messages.damage());
    return wa;
}

bool writePicture(const WA& image, AtomicFile& target, const QByteArray& format, QString* error)
{
    const QString path = pathFromSystem(target.targetPath());
    const auto failWith = [&](const QString& why) {
        if (error) *error = QStringLiteral("Cannot write %1: %2").arg(path, why);
        return false;
    };
    const QImage img = toQImage(image);
    if (img.isNull()) {
        if (error) *error = QStringLiteral("There is no image to save.");
        return false;
    }
    QFile file;
    // Unbuffered: a write the system refuses (a full disk) fails at once and
    // leaves its reason in the file's error.
    if (!file.open(target.fd(), QIODevice::WriteOnly | QIODevice::Unbuffered,
                   QFileDevice::DontCloseHandle))
        return failWith(file.errorString());
    DecoderMessages messages;
    QImageWriter writer(&file, format);
    errno = 0;
    const bool written = writer.write(img);
    const int writeErrno = errno;
    if (file.error() != QFileDevice::NoError) return failWith(file.errorString());
    if (!written) {
        if (writeErrno != 0) return failWith(QString::fromLocal8Bit(std::strerror(writeErrno)));
        return failWith(writer.errorString());
    }
    file.close();
    if (::fsync(target.fd()) != 0) return failWith(QString::fromLocal8Bit(std::strerror(errno)));
    return true;
}

std::optional<QByteArray> pictureFormatFor(const QString& path)
{
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(format)) return std::nullopt;
    return format;
}

bool savePicture(const WA& image, const QString& path, QString* error)
{
    const std::optional<QByteArray> format = pictureFormatFor(path);
    if (!format) {
        if (error)
            *error = QStringLiteral("Unknown picture format \"%1\" for %2.")
                         .arg(QFileInfo(path).suffix(), path);
        return false;
    }
    try {
        AtomicFile file(systemPath(path));
        if (!writePicture(image, file, *format, error)) return false;
        file.commit();
        return true;
    } catch (const ArchiveError& e) {
        if (error) *error = QStringLiteral("Cannot write %1").arg(QString::fromLocal8Bit(e.what()));
        return false;
    }
}

} // namespace pigmenta
