// JPEG files read straight into the picture's rows must give exactly what
// Qt's reader gives: the same pixels, size and resolution. Each case is a file
// written here with libjpeg itself (sampling, progressive scans, restart
// markers, arithmetic coding, densities, EXIF orientation, CMYK, damage),
// read both ways and compared; the cases the direct road must decline are
// named too, so the comparison cannot pass by always taking Qt's road.

#include "acquire/decoder_messages.h"
#include "acquire/image_file.h"
#include "acquire/jpeg_direct.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

extern "C" {
#include <jpeglib.h>
}

using namespace pigmenta;

namespace {

enum class Pixels { Synthetic, Chelsea, Coffee };

struct JpegCase {
    const char* name;
    Pixels pixels;
    int width, height; // of the synthetic picture
    int components;    // 1 grey, 3 colour, 4 CMYK
    J_COLOR_SPACE stored;
    int hSampling, vSampling; // of the first component
    bool progressive = false;
    bool arithmetic = false;
    int restartRows = 0;
    int densityUnit = 1, xDensity = 72, yDensity = 72;
    int exifOrientation = 0; // 0: no EXIF block
    size_t cutTo = 0;        // keep only this many bytes (0: all)
    bool direct = true;      // whether the direct road takes the file
};

// Smooth areas, hard edges and fine noise: what makes upsampling, the DCT
// and colour conversion show any difference.
QImage syntheticPicture(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB888);
    uint32_t noise = 77;
    for (int y = 0; y < h; ++y) {
        uchar* row = img.scanLine(y);
        for (int x = 0; x < w; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int edge = ((x / 5 + y / 3) % 2) * 90;
            row[3 * x] = uchar((x * 255) / std::max(1, w - 1));
            row[3 * x + 1] = uchar(std::min(255, edge + int(noise >> 28) * 9));
            row[3 * x + 2] = uchar((y * 255) / std::max(1, h - 1) ^ (x & 16 ? 0x30 : 0));
        }
    }
    return img;
}

QImage casePicture(const JpegCase& c)
{
    switch (c.pixels) {
    case Pixels::Chelsea:
        return QImage(QStringLiteral(PIGMENTA_SAMPLES_DIR "/chelsea.png"))
            .convertToFormat(QImage::Format_RGB888);
    case Pixels::Coffee:
        return QImage(QStringLiteral(PIGMENTA_SAMPLES_DIR "/coffee.png"))
            .convertToFormat(QImage::Format_RGB888);
    case Pixels::Synthetic: break;
    }
    return syntheticPicture(c.width, c.height);
}

// An EXIF block holding one orientation entry (little-endian TIFF header).
std::vector<JOCTET> exifOrientation(int value)
{
    return {'E',  'x',  'i', 'f', 0, 0, 'I', 'I', 42,
            0,    8,    0,   0,   0, // header, first IFD at 8
            1,    0,                 // one entry
            0x12, 0x01, 3,   0,   1, 0, 0,   0,   JOCTET(value),
            0,    0,    0,       // orientation, SHORT, 1
            0,    0,    0,   0}; // no next IFD
}

// The case's file, written by libjpeg.
QByteArray encode(const JpegCase& c, const QImage& rgb)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = c.components;
    cinfo.in_color_space = c.components == 1   ? JCS_GRAYSCALE
                           : c.components == 4 ? JCS_CMYK
                                               : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, c.stored);
    jpeg_set_quality(&cinfo, 90, TRUE);
    cinfo.comp_info[0].h_samp_factor = c.hSampling;
    cinfo.comp_info[0].v_samp_factor = c.vSampling;
    if (c.progressive) jpeg_simple_progression(&cinfo);
    cinfo.arith_code = c.arithmetic ? TRUE : FALSE;
    cinfo.restart_in_rows = c.restartRows;
    cinfo.density_unit = UINT8(c.densityUnit);
    cinfo.X_density = UINT16(c.xDensity);
    cinfo.Y_density = UINT16(c.yDensity);
    jpeg_start_compress(&cinfo, TRUE);
    if (c.exifOrientation) {
        const std::vector<JOCTET> exif = exifOrientation(c.exifOrientation);
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif.data(), unsigned(exif.size()));
    }
    std::vector<JSAMPLE> row(size_t(rgb.width()) * size_t(c.components));
    while (cinfo.next_scanline < cinfo.image_height) {
        const uchar* src = rgb.constScanLine(int(cinfo.next_scanline));
        for (int x = 0; x < rgb.width(); ++x) {
            const uchar r = src[3 * x], g = src[3 * x + 1], b = src[3 * x + 2];
            if (c.components == 1) {
                row[size_t(x)] = JSAMPLE((r * 3 + g * 5 + b * 2) / 10);
            } else if (c.components == 3) {
                std::copy(src + 3 * x, src + 3 * x + 3, row.begin() + 3 * x);
            } else { // inverted CMYK, as Adobe writes it
                const uchar k = std::max({r, g, b});
                const JSAMPLE cmyk[4] = {JSAMPLE(255 - (k - r)), JSAMPLE(255 - (k - g)),
                                         JSAMPLE(255 - (k - b)), JSAMPLE(k)};
                std::copy(cmyk, cmyk + 4, row.begin() + 4 * x);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    if (c.cutTo) bytes.truncate(qsizetype(c.cutTo));
    return bytes;
}

// What loadPicture made of JPEG files before the direct road: Qt's reader
// with the EXIF orientation applied, converted to the container.
WA throughQt(const QString& path)
{
    const DecoderMessages quiet; // damaged cases make libjpeg talk
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return fromQImage(reader.read());
}

WA directly(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return WA();
    QSize density;
    WA picture = decodeJpegDirectly(fd, &density);
    ::close(fd);
    return picture;
}

} // namespace

TEST(ImportJpeg, DirectDecodingGivesQtsPixels)
{
    const JpegCase cases[] = {
        {"baseline 4:2:0", Pixels::Synthetic, 64, 48, 3, JCS_YCbCr, 2, 2},
        {"odd size 4:2:0", Pixels::Synthetic, 37, 23, 3, JCS_YCbCr, 2, 2},
        {"odd size 4:2:2", Pixels::Synthetic, 101, 77, 3, JCS_YCbCr, 2, 1},
        {"4:4:0", Pixels::Synthetic, 33, 65, 3, JCS_YCbCr, 1, 2},
        {"4:4:4", Pixels::Synthetic, 50, 50, 3, JCS_YCbCr, 1, 1},
        {"stored as RGB", Pixels::Synthetic, 41, 19, 3, JCS_RGB, 1, 1},
        {"progressive, odd size", Pixels::Synthetic, 123, 45, 3, JCS_YCbCr, 2, 2, true},
        {"progressive, many MCU rows", Pixels::Synthetic, 1001, 601, 3, JCS_YCbCr, 2, 2, true},
        {"greyscale", Pixels::Synthetic, 50, 31, 1, JCS_GRAYSCALE, 1, 1},
        {"progressive greyscale", Pixels::Synthetic, 77, 13, 1, JCS_GRAYSCALE, 1, 1, true},
        {"arithmetic coding", Pixels::Synthetic, 64, 40, 3, JCS_YCbCr, 2, 2, false, true},
        {"restart every row", Pixels::Synthetic, 90, 70, 3, JCS_YCbCr, 2, 2, false, false, 1},
        {"300 x 150 dots per inch", Pixels::Synthetic, 20, 20, 3, JCS_YCbCr, 2, 2, false, false, 0,
         1, 300, 150},
        {"118 dots per cm", Pixels::Synthetic, 20, 20, 3, JCS_YCbCr, 2, 2, false, false, 0, 2, 118,
         118},
        {"zero dots per inch", Pixels::Synthetic, 20, 20, 3, JCS_YCbCr, 2, 2, false, false, 0, 1, 0,
         0},
        {"aspect ratio only", Pixels::Synthetic, 20, 20, 3, JCS_YCbCr, 2, 2, false, false, 0, 0, 1,
         2},
        {"EXIF orientation 1", Pixels::Synthetic, 30, 20, 3, JCS_YCbCr, 2, 2, false, false, 0, 1,
         72, 72, 1},
        {"photo, progressive", Pixels::Chelsea, 0, 0, 3, JCS_YCbCr, 2, 2, true},
        {"photo, baseline 4:4:4", Pixels::Coffee, 0, 0, 3, JCS_YCbCr, 1, 1},
        // Qt's road: the picture turned by its EXIF orientation, CMYK with
        // Qt's own conversion, damaged data with Qt's warning.
        {"EXIF orientation 6", Pixels::Synthetic, 30, 20, 3, JCS_YCbCr, 2, 2, false, false, 0, 1,
         72, 72, 6, 0, true},
        {"CMYK", Pixels::Synthetic, 40, 30, 4, JCS_CMYK, 1, 1, false, false, 0, 1, 72, 72, 0, 0,
         false},
        {"YCCK", Pixels::Synthetic, 40, 30, 4, JCS_YCCK, 2, 2, false, false, 0, 1, 72, 72, 0, 0,
         false},
        {"truncated progressive", Pixels::Coffee, 0, 0, 3, JCS_YCbCr, 2, 2, true, false, 0, 1, 72,
         72, 0, 9000, false},
        {"truncated baseline", Pixels::Synthetic, 300, 200, 3, JCS_YCbCr, 2, 2, false, false, 0, 1,
         72, 72, 0, 4000, false},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const JpegCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage rgb = casePicture(c);
        ASSERT_FALSE(rgb.isNull()) << "sample picture missing";
        const QString path = dir.filePath(QStringLiteral("case.jpg"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(encode(c, rgb));
        file.close();

        const WA reference = throughQt(path);
        ASSERT_FALSE(reference.isNull());
        EXPECT_EQ(!directly(path).isNull(), c.direct);
        QString error, warning;
        const WA loaded = loadPicture(path, &error, &warning);
        ASSERT_FALSE(loaded.isNull()) << error.toStdString();
        EXPECT_TRUE(loaded.samePixels(reference));
        EXPECT_EQ(loaded.resolution(), reference.resolution())
            << loaded.xDpi() << " x " << loaded.yDpi() << " dpi";
        EXPECT_EQ(warning.isEmpty(), c.cutTo == 0) << warning.toStdString();
        if (c.exifOrientation == 6) {
            EXPECT_EQ(loaded.width(), rgb.height());
        }
    }
}

// The descriptor's offset is the Qt reader's: the direct road reads beside
// it, so a file it declines is read by Qt from where Qt left it.
TEST(ImportJpeg, DirectDecodingLeavesTheFileOffsetAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        encode({"plain", Pixels::Synthetic, 40, 30, 3, JCS_YCbCr, 2, 2}, syntheticPicture(40, 30)));
    file.close();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::lseek(fd, 123, SEEK_SET), 123);
    QSize density;
    EXPECT_FALSE(decodeJpegDirectly(fd, &density).isNull());
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 123);
    EXPECT_EQ(density, QSize(2834, 2834)); // 72 dpi: Qt keeps whole dots per metre, cut
    ::close(fd);
}
