// Sampling of the shown picture at a zoom: nearest pixel when magnified, a
// box filter when reduced, and parts that agree with the whole.

#include "acquire/image_file.h"
#include "view/zoom_render.h"

#include <gtest/gtest.h>

#include <random>

using namespace pigmenta;

namespace {

// Builds a zoom of n over kZoomUnit; the tests treat n = 1000 as one to one, with higher values
// magnified and lower values reduced.
ZoomRatio ratio(int n)
{
    return ZoomRatio{n, kZoomUnit};
}

// A true-colour picture (the WA layout the view wraps) with pseudo-random pixels.
QImage noisePicture(int w, int h, unsigned seed)
{
    // A fixed seed makes each picture the same between runs, and the same for the whole image and
    // its parts.
    std::mt19937 rng(seed);
    WA wa = WA::create(WA_TRUECOLOR, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            wa.SetPixel(x, y, uint8_t(rng()), uint8_t(rng()), uint8_t(rng()));
    return toQImage(wa);
}

// An 8-bit pattern-like picture: palette entry 32 is ink, the rest a grey ramp.
QImage indexedPicture(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    PALETTEENTRY pal[256];
    for (int i = 0; i < 256; ++i)
        pal[i] = PALETTEENTRY{uint8_t(i), uint8_t(i), uint8_t(i), 0};
    pal[32] = PALETTEENTRY{10, 20, 200, 0};
    WA wa = WA::create(WA_PAL256, w, h, pal);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            wa.SetPixel(x, y, uint8_t(rng() % 64));
    return toQImage(wa);
}

QRgb sourcePixel(const QImage& img, int x, int y)
{
    // Forces alpha to opaque so that a source pixel compares equal to an RGB32 output pixel, whose
    // top byte is 0xff, whatever alpha the converted picture carries.
    return img.pixel(x, y) | 0xff000000u;
}

} // namespace

TEST(ViewRender, MagnifiedPixelsAreBlocksOfTheirSource)
{
    const QImage src = noisePicture(7, 5, 1);
    // 1333 is a non-integer zoom, so blocks are one or two pixels wide; output column 3, for
    // instance, maps to 3 * 1000 / 1333 = 2.
    for (int n : {1000, 2000, 3000, 1333}) {
        SCOPED_TRACE(n);
        const QSize content = contentSize(src.size(), ratio(n));
        const QImage out = magnifyArea(src, ratio(n), QRect(QPoint(), content), nullptr);
        ASSERT_EQ(out.size(), content);
        for (int cy = 0; cy < content.height(); ++cy)
            for (int cx = 0; cx < content.width(); ++cx)
                ASSERT_EQ(out.pixel(cx, cy), sourcePixel(src, int(int64_t(cx) * 1000 / n),
                                                         int(int64_t(cy) * 1000 / n)))
                    << cx << "," << cy;
    }
}

TEST(ViewRender, PartsEqualTheSamePartOfTheWhole)
{
    // A strip repainted after a scroll must meet the pixels that moved.
    const QImage sources[] = {noisePicture(53, 41, 2), indexedPicture(53, 41, 3)};
    // A single pixel, an inner block, a one-column strip and a two-row strip; each is clipped to
    // the content, and a part left empty is skipped.
    const QRect parts[] = {{0, 0, 1, 1}, {3, 5, 17, 9}, {10, 0, 1, 30}, {0, 11, 40, 2}};
    for (const QImage& src : sources)
        for (int n : {62, 125, 333, 500, 1000, 1500, 4000}) {
            SCOPED_TRACE(testing::Message() << "format " << src.format() << " n=" << n);
            const QSize content = contentSize(src.size(), ratio(n));
            const QImage whole =
                n < 1000 ? reduceImage(src, ratio(n), nullptr)
                         : magnifyArea(src, ratio(n), QRect(QPoint(), content), nullptr);
            ASSERT_EQ(whole.size(), content);
            for (const QRect& p : parts) {
                const QRect part = p & QRect(QPoint(), content);
                if (part.isEmpty()) continue;
                QImage piece;
                if (n < 1000) {
                    // reduceArea writes into a full-size target; the magenta fill makes any pixel
                    // of the part it fails to write show up in the comparison once the part is
                    // copied out.
                    piece = QImage(content, QImage::Format_RGB32);
                    piece.fill(qRgb(255, 0, 255));
                    reduceArea(src, ratio(n), part, nullptr, piece);
                    piece = piece.copy(part);
                } else {
                    // Magnification returns an image of just the part's size, so it is compared
                    // directly.
                    piece = magnifyArea(src, ratio(n), part, nullptr);
                }
                EXPECT_EQ(piece, whole.copy(part))
                    << part.x() << "," << part.y() << " " << part.width() << "x" << part.height();
            }
        }
}

TEST(ViewRender, ReductionAveragesBlocks)
{
    // 4×2 picture, halved: each output pixel is the mean of a 2×2 block.
    WA wa = WA::create(WA_TRUECOLOR, 4, 2);
    // Rows are listed top first while SetPixel counts y from the bottom, hence the 1 - r below.
    const int reds[2][4] = {{10, 20, 100, 100}, {30, 40, 200, 201}}; // [row from top][x]
    for (int r = 0; r < 2; ++r)
        for (int x = 0; x < 4; ++x)
            wa.SetPixel(x, 1 - r, uint8_t(reds[r][x]), 7, 255);
    const QImage out = reduceImage(toQImage(wa), ratio(500), nullptr);
    ASSERT_EQ(out.size(), QSize(2, 1));
    // The left block is (10 + 20 + 30 + 40) / 4 = 25; the right block is (100 + 100 + 200 + 201) /
    // 4 = 150.25.
    EXPECT_EQ(out.pixel(0, 0), qRgb(25, 7, 255));
    EXPECT_EQ(out.pixel(1, 0), qRgb(150, 7, 255)); // 150.25 rounds to 150
}

TEST(ViewRender, UniformPicturesStayUniformAtEveryZoomOut)
{
    // Catches boxes that miss pixels or count wrongly at the picture's edges.
    WA wa = WA::create(WA_TRUECOLOR, 101, 67);
    for (int y = 0; y < 67; ++y)
        for (int x = 0; x < 101; ++x)
            wa.SetPixel(x, y, 90, 140, 230);
    const QImage src = toQImage(wa);
    for (int n : {500, 333, 250, 125, 62, 31}) {
        const QImage out = reduceImage(src, ratio(n), nullptr);
        ASSERT_EQ(out.size(), contentSize(src.size(), ratio(n))) << n;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                ASSERT_EQ(out.pixel(x, y), qRgb(90, 140, 230)) << "n=" << n << " " << x << "," << y;
    }
}

TEST(ViewRender, PreviewTablesMapEveryChannel)
{
    PreviewTable table;
    for (int i = 0; i < 256; ++i) {
        // Each channel gets a different mapping, so a table applied to the wrong channel shows:
        // red inverted, green halved, blue fixed at 9.
        table.red[size_t(i)] = uint8_t(255 - i);
        table.green[size_t(i)] = uint8_t(i / 2);
        table.blue[size_t(i)] = 9;
    }
    const QImage sources[] = {noisePicture(9, 6, 4), indexedPicture(9, 6, 5)};
    for (const QImage& src : sources)
        for (int n : {1000, 3000}) {
            const QImage out = magnifyArea(
                src, ratio(n), QRect(QPoint(), contentSize(src.size(), ratio(n))), &table);
            for (int cy = 0; cy < out.height(); ++cy)
                for (int cx = 0; cx < out.width(); ++cx) {
                    // The expected colour is the nearest source pixel put through the three
                    // tables, for the true-colour and the indexed source alike.
                    const QRgb s = sourcePixel(src, cx * 1000 / n, cy * 1000 / n);
                    ASSERT_EQ(out.pixel(cx, cy), qRgb(255 - qRed(s), qGreen(s) / 2, 9))
                        << "format " << src.format() << " n=" << n;
                }
        }
    // Reduced pictures go through the tables before averaging.
    const QImage grey = reduceImage(noisePicture(8, 8, 6), ratio(250), &table);
    // 8 by 8 at a ratio of 250 gives one output pixel for each 4 by 4 block.
    ASSERT_EQ(grey.size(), QSize(2, 2));
    // The blue table maps every input to 9, so any average of mapped blues must be 9.
    EXPECT_EQ(qBlue(grey.pixel(1, 1)), 9);
}
