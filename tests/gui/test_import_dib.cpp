// Clipboard bitmaps and ".bmp" bytes -> WA: crafted bitmaps of every accepted
// layout must come out upright with the right colours and resolution; every
// malformed one must give a null image without reading past the buffer.

#include "acquire/dib_image.h"
#include "acquire/image_file.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

using namespace pigmenta;

namespace {

using Bytes = std::vector<uint8_t>;
using Rgb = std::array<uint8_t, 3>;

// Six colours the test pictures are drawn with; 1-bit bitmaps use the first two.
const std::vector<Rgb> kColors = {
    {250, 10, 20}, {15, 240, 30}, {5, 25, 235}, {255, 255, 255}, {0, 0, 0}, {128, 64, 32}};

constexpr int kWidth = 5; // odd, so every bit count pads its rows
// Three rows let the test catch both a flipped picture and a swapped middle row.
constexpr int kHeight = 3;

// The picture as seen: colour index of (x, visual row r), row 0 the top.
// Neighbouring rows differ, so a picture upside down never matches.
int colorIndex(int x, int r, int colorCount) { return (x * 3 + r * 5) % colorCount; }

// Bitmap fields are little-endian, so the low byte goes first.
void put16(Bytes& b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

struct Layout {
    uint32_t headerSize = 40; // 40 or 12 (anything else to test refusal)
    int bits = 24;
    bool topDown = false;
    uint32_t compression = 0;
    int32_t ppmX = 3780; // 96 dpi
    int32_t ppmY = 11811; // 300 dpi
};

// A 1-bit table has two entries, so those pictures use only the first two colours.
int colorCountFor(int bits) { return bits == 1 ? 2 : int(kColors.size()); }

// A packed bitmap of the test picture. Table entries past the used colours
// and the row padding hold junk, so a reader that uses them shows it.
Bytes makeDib(const Layout& l)
{
    // A 12-byte core header has 16-bit width and height at offsets 4 and 6, planes at 8 and bits
    // at 10. It has no compression or resolution fields.
    const bool core = l.headerSize == 12;
    Bytes b(l.headerSize, 0);
    put32(b, 0, l.headerSize);
    if (core) {
        put16(b, 4, kWidth);
        put16(b, 6, kHeight);
        put16(b, 8, 1);
        put16(b, 10, uint16_t(l.bits));
    } else {
        // A 40-byte header has 32-bit width and height at offsets 4 and 8, planes at 12, bits at
        // 14, compression at 16 and the pixels per metre at 24 and 28. The image size at 20 and
        // the used-colour count at 32 stay zero.
        put32(b, 4, kWidth);
        // A negative height marks rows stored from the top down.
        put32(b, 8, uint32_t(l.topDown ? -kHeight : kHeight));
        put16(b, 12, 1);
        put16(b, 14, uint16_t(l.bits));
        put32(b, 16, l.compression);
        put32(b, 24, uint32_t(l.ppmX));
        put32(b, 28, uint32_t(l.ppmY));
    }
    const int n = colorCountFor(l.bits);
    // A full table of 2^bits entries is written in blue, green, red order. Only 40-byte headers
    // add a fourth byte per entry.
    if (l.bits <= 8) {
        for (int i = 0; i < (1 << l.bits); ++i) {
            const Rgb c = i < n ? kColors[size_t(i)] : Rgb{0x11, 0x22, 0x33};
            b.insert(b.end(), {c[2], c[1], c[0]});
            if (!core) b.push_back(0xAB);
        }
    }
    // Rows are padded to whole 32-bit words. With a width of 5, 24 bits gives 15 bytes padded to
    // 16, 8 bits gives 5 bytes padded to 8, and 4 bits or 1 bit each fits in 4 bytes.
    const size_t stride = size_t((l.bits * kWidth + 31) / 32 * 4);
    for (int i = 0; i < kHeight; ++i) {
        // A bottom-up bitmap stores its last visual row first.
        const int r = l.topDown ? i : kHeight - 1 - i; // stored order
        Bytes row(stride, 0xEE);
        // Indexed rows start at zero because their pixels are ORed in. Only 24-bit rows keep the
        // 0xEE junk in their padding.
        if (l.bits <= 8) std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < kWidth; ++x) {
            const int idx = colorIndex(x, r, n);
            if (l.bits == 24) {
                const Rgb& c = kColors[size_t(idx)];
                // Pixel bytes are stored in blue, green, red order.
                row[size_t(x) * 3] = c[2], row[size_t(x) * 3 + 1] = c[1], row[size_t(x) * 3 + 2] = c[0];
            } else {
                const int perByte = 8 / l.bits;
                // Pixels are packed from the high bits down. For 4 bits, x = 3 lands in byte 1
                // with a shift of 8 - 4 * 2 = 0, the low nibble. For 1 bit, x = 0 takes bit 7.
                row[size_t(x / perByte)] |= uint8_t(idx << (8 - l.bits * (x % perByte + 1)));
            }
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// The 14-byte file header holds "BM", the total size at offset 2 and the pixel offset at offset
// 10.
Bytes withFileHeader(const Bytes& dib, uint32_t pixelOffset)
{
    Bytes f(14, 0);
    f[0] = 'B', f[1] = 'M';
    put32(f, 2, uint32_t(14 + dib.size()));
    put32(f, 10, pixelOffset);
    f.insert(f.end(), dib.begin(), dib.end());
    return f;
}

WA convert(const Bytes& b) { return dibToImage(b.data(), b.size()); }

// Compares every pixel with the test picture (WA row 0 is the bottom).
void expectUpright(const WA& img, int colorCount)
{
    // ASSERT ends the comparison at once on a null or wrongly sized image, so GetPixel is never
    // called out of range.
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.type(), uint32_t(WA_TRUECOLOR));
    ASSERT_EQ(img.width(), kWidth);
    ASSERT_EQ(img.height(), kHeight);
    for (int r = 0; r < kHeight; ++r)
        for (int x = 0; x < kWidth; ++x) {
            uint8_t red, green, blue;
            // WA counts rows from the bottom, so visual row r is read at kHeight - 1 - r.
            img.GetPixel(x, kHeight - 1 - r, red, green, blue);
            const Rgb& want = kColors[size_t(colorIndex(x, r, colorCount))];
            EXPECT_EQ((Rgb{red, green, blue}), want) << "x " << x << " visual row " << r;
        }
}

// This packs x dpi into the low 16 bits and y dpi into the high 16 bits.
uint32_t dpi(int x, int y) { return (uint32_t(y) << 16) | uint32_t(x); }

struct GoodCase {
    const char* name;
    Layout layout;
    uint32_t resolution;
};

} // namespace

// 3780 and 11811 pixels per metre become 96 and 300 dpi, and a core header gives 300 by 300. A
// zero or negative value in either axis gives 72 for both axes. 2834 and 39 round to 72 and 1,
// while 19 rounds to 0 and so falls back to 72 for both. A value past 16 bits is capped at 0xffff.
TEST(ImportDib, AcceptedLayoutsComeOutUprightWithTheirColoursAndResolution)
{
    const GoodCase cases[] = {
        {"24-bit bottom-up", {40, 24}, dpi(96, 300)},
        {"8-bit palette", {40, 8}, dpi(96, 300)},
        {"4-bit palette", {40, 4}, dpi(96, 300)},
        {"1-bit palette", {40, 1}, dpi(96, 300)},
        {"core header 24-bit", {12, 24}, dpi(300, 300)},
        {"core header 8-bit", {12, 8}, dpi(300, 300)},
        {"24-bit top-down", {40, 24, true}, dpi(96, 300)},
        {"8-bit top-down", {40, 8, true}, dpi(96, 300)},
        {"zero x resolution", {40, 24, false, 0, 0, 11811}, dpi(72, 72)},
        {"zero y resolution", {40, 8, false, 0, 3780, 0}, dpi(72, 72)},
        {"negative resolution", {40, 24, false, 0, -3780, 3780}, dpi(72, 72)},
        {"rounded: 71.98 and 0.99 dpi", {40, 24, false, 0, 2834, 39}, dpi(72, 1)},
        {"rounded below 1: 0.48 dpi", {40, 24, false, 0, 19, 3780}, dpi(72, 72)},
        {"resolution past 16 bits", {40, 24, false, 0, 0x7fffffff, 3780}, dpi(0xffff, 96)},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WA img = convert(makeDib(c.layout));
        expectUpright(img, colorCountFor(c.layout.bits));
        // The helper's ASSERT only leaves the helper, so the resolution is read only from an image
        // that exists.
        if (!img.isNull()) {
            EXPECT_EQ(img.resolution(), c.resolution);
        }
    }
}

TEST(ImportDib, MalformedOrUnsupportedBitmapsGiveNull)
{
    struct BadCase {
        const char* name;
        Bytes bytes;
    };
    const Bytes good24 = makeDib({40, 24});
    const Bytes good8 = makeDib({40, 8});
    // The lambdas take their copy by value, patch it and return it through the comma operator, so
    // the good bitmaps stay unchanged.
    auto patched32 = [](Bytes b, size_t at, uint32_t v) { return put32(b, at, v), b; };
    auto patched16 = [](Bytes b, size_t at, uint16_t v) { return put16(b, at, v), b; };
    auto cut = [](const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + ptrdiff_t(n)); };
    // 20000 by 20000 pixels at one byte each is promised by a buffer of little more than a
    // thousand bytes.
    Bytes big = patched32(patched32(good8, 4, 20000), 8, 20000); // 1.2 GB once expanded
    // Any compression other than zero is refused, as are 16, 32 and 2 bits and header sizes other
    // than 40 and 12. So are buffers cut anywhere, zero or negative sizes, and widths whose 24-bit
    // row length overflows.
    const BadCase cases[] = {
        {"24-bit run-length compressed", patched32(good24, 16, 1)},
        {"8-bit run-length compressed", patched32(good8, 16, 1)},
        {"bit fields", patched32(good24, 16, 3)},
        {"16 bits", patched16(good24, 14, 16)},
        {"32 bits", patched16(good24, 14, 32)},
        {"2 bits", patched16(good8, 14, 2)},
        {"core header 16 bits", patched16(makeDib({12, 24}), 10, 16)},
        {"header of 108 bytes", patched32(good24, 0, 108)},
        {"header of 124 bytes", patched32(good24, 0, 124)},
        {"last pixel byte missing", cut(good24, good24.size() - 1)},
        {"table cut short", cut(good8, 40 + 100 * 4)},
        {"header cut short", cut(good24, 39)},
        {"core header cut short", cut(makeDib({12, 24}), 11)},
        {"three bytes", cut(good24, 3)},
        {"empty", {}},
        {"zero width", patched32(good24, 4, 0)},
        {"negative width", patched32(good24, 4, uint32_t(-5))},
        {"zero height", patched32(good24, 8, 0)},
        {"most negative height", patched32(good24, 8, 0x80000000u)},
        {"huge sizes, small buffer", patched32(patched32(good24, 4, 0x7fffffff), 8, 0x7fffffff)},
        {"1.2 GB promised by a few bytes", big},
        {"stride overflow", patched32(patched32(good24, 4, 0x7fffffff), 8, 0x80000001u)},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(convert(c.bytes).isNull());
    }
    // A null pointer is refused even with a nonzero length.
    EXPECT_TRUE(dibToImage(nullptr, 100).isNull());
}

TEST(ImportDib, EveryTruncationOfAValidBitmapIsRefused)
{
    // These layouts cover packed 1-bit and 4-bit rows, a core header with 3-byte table entries,
    // and top-down rows.
    for (const Layout& l : {Layout{40, 1}, Layout{40, 4}, Layout{12, 8}, Layout{40, 24, true}}) {
        const Bytes b = makeDib(l);
        ASSERT_FALSE(convert(b).isNull());
        // Every prefix shorter than the full bitmap must be refused, down to zero bytes, so no
        // partial buffer is accepted.
        for (size_t n = 0; n < b.size(); ++n)
            EXPECT_TRUE(dibToImage(b.data(), n).isNull()) << l.bits << " bits, " << n << " bytes";
    }
}

TEST(ImportDib, BmpFileHeaderIsSkippedAndItsPixelOffsetHonoured)
{
    const Bytes dib = makeDib({40, 8});
    // The pixels start after 14 + 40 + 256 * 4 = 1078 bytes.
    const uint32_t afterTable = 14 + 40 + 256 * 4;
    expectUpright(bmpFileToImage(withFileHeader(dib, afterTable).data(), dib.size() + 14),
                  int(kColors.size()));
    // A pixel offset of 0 is accepted too, and the pixels are then found right after the table.
    expectUpright(bmpFileToImage(withFileHeader(dib, 0).data(), dib.size() + 14),
                  int(kColors.size()));

    // Six colours used: the table stops there and a gap precedes the pixels.
    Bytes shortTable(dib.begin(), dib.begin() + 40 + 6 * 4);
    // Offset 32 holds the used-colour count, so the reader expects six entries in the table.
    put32(shortTable, 32, 6);
    shortTable.insert(shortTable.end(), 8, 0x5A);
    shortTable.insert(shortTable.end(), dib.begin() + 40 + 256 * 4, dib.end());
    // The offset is 14 + 40 + 24 + 8 = 86 and skips the 8-byte gap, so the 0x5A bytes are never
    // read as pixels.
    const Bytes file = withFileHeader(shortTable, 14 + 40 + 6 * 4 + 8);
    expectUpright(bmpFileToImage(file.data(), file.size()), int(kColors.size()));

    Bytes notBm = withFileHeader(dib, afterTable);
    notBm[0] = 'X';
    EXPECT_TRUE(bmpFileToImage(notBm.data(), notBm.size()).isNull());
    // An offset that points into the colour table is refused.
    const Bytes intoTable = withFileHeader(dib, 14 + 40 + 10);
    EXPECT_TRUE(bmpFileToImage(intoTable.data(), intoTable.size()).isNull());
    // An offset one byte past the end of the data is refused.
    const Bytes pastEnd = withFileHeader(dib, uint32_t(dib.size() + 14 + 1));
    EXPECT_TRUE(bmpFileToImage(pastEnd.data(), pastEnd.size()).isNull());
    // Thirteen bytes are fewer than the file header, so the image is null.
    EXPECT_TRUE(bmpFileToImage(file.data(), 13).isNull());
}

// Qt's own BMP writer as an independent source: what it writes must read back
// as the picture it was given.
TEST(ImportDib, BmpFilesWrittenByQtReadBackAsTheirPicture)
{
    QImage rgb(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) rgb.setPixel(x, y, qRgb(x * 30, y * 50, 200 - x * y));
    QImage indexed(9, 4, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(255, 0, 0), qRgb(0, 200, 0), qRgb(10, 20, 250), qRgb(90, 90, 90)});
    for (int y = 0; y < indexed.height(); ++y)
        for (int x = 0; x < indexed.width(); ++x) indexed.setPixel(x, y, uint((x + 3 * y) % 4));
    QImage mono(11, 3, QImage::Format_Mono);
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < mono.height(); ++y)
        for (int x = 0; x < mono.width(); ++x) mono.setPixel(x, y, uint((x + y) % 3 == 0));
    rgb.setDotsPerMeterX(3780);
    rgb.setDotsPerMeterY(7874);

    // Qt writes a 32-bit RGB picture, an 8-bit indexed picture and a 1-bit picture, each with a
    // size not padded to whole words.
    for (const QImage& source : {rgb, indexed, mono}) {
        SCOPED_TRACE(source.format());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The BMP is written into memory, and those bytes are handed to the reader.
        ASSERT_TRUE(QImageWriter(&buffer, "bmp").write(source));
        const WA img = bmpFileToImage(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                      size_t(bytes.size()));
        ASSERT_FALSE(img.isNull());
        ASSERT_EQ(img.width(), source.width());
        ASSERT_EQ(img.height(), source.height());
        for (int r = 0; r < source.height(); ++r)
            for (int x = 0; x < source.width(); ++x) {
                uint8_t red, green, blue;
                img.GetPixel(x, img.height() - 1 - r, red, green, blue);
                // qRgb always sets a full alpha, so the source pixel gets the same top byte before
                // the compare.
                EXPECT_EQ(qRgb(red, green, blue), source.pixel(x, r) | 0xff000000u) << x << "," << r;
            }
    }
}
