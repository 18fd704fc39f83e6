/*
 * Checks the WA image class: the row stride padded to four bytes, refusal of bad or oversized
 * sizes, rows numbered from the bottom but stored top-down, pixel round trips for each type,
 * copies that share pixels until one is written, default and planar palettes, clipped block
 * copies, and a pixel comparison that ignores padding.
 */
#include "pattern/imaging/wa.h"

#include <gtest/gtest.h>

#include <climits>

using namespace pigmenta;

TEST(WA, StoredRowLengthIsPaddedToFourBytes)
{
    // For example, 33 bilevel pixels need 5 bytes and round up to 8, 9 four-bit pixels also need 5
    // bytes and give 8, and 5 true colour pixels need 15 bytes and give 16.
    struct Case {
        uint32_t type;
        int width;
        int bytes;
    } cases[] = {
        {WA_BILEVEL, 1, 4},   {WA_BILEVEL, 32, 4},  {WA_BILEVEL, 33, 8},
        {WA_PAL16, 8, 4},     {WA_PAL16, 9, 8},     {WA_PAL256, 5, 8},
        {WA_GREY, 4, 4},      {WA_TRUECOLOR, 1, 4}, {WA_TRUECOLOR, 4, 12},
        {WA_TRUECOLOR, 5, 16}, {WA_TRUECOLOR, 1240, 3720},
    };
    for (const Case& c : cases) {
        WA img = WA::create(c.type, c.width, 3);
        ASSERT_FALSE(img.isNull()) << c.type << " " << c.width;
        EXPECT_EQ(img.bytesPerRow(), c.bytes) << "type " << c.type << " width " << c.width;
        EXPECT_EQ(img.byteCount(), size_t(c.bytes) * 3);
    }
}

TEST(WA, RefusesBadOrHugeSizes)
{
    EXPECT_TRUE(WA::create(WA_TRUECOLOR, 0, 10).isNull());
    EXPECT_TRUE(WA::create(WA_TRUECOLOR, 10, -1).isNull());
    EXPECT_TRUE(WA::create(3, 10, 10).isNull()); // unknown type
    // Each side alone is a valid size, but the total byte count is refused: 40000 * 40000 * 3
    // bytes, or 65536 * 32769 one-byte pixels.
    EXPECT_TRUE(WA::create(WA_TRUECOLOR, INT_MAX, INT_MAX).isNull());
    EXPECT_TRUE(WA::create(WA_TRUECOLOR, 40000, 40000).isNull()); // 4.8 GB
    EXPECT_TRUE(WA::create(WA_GREY, 1 << 16, (1 << 15) + 1).isNull()); // just over 2 GiB
}

TEST(WA, RowZeroIsTheBottomRowAndMemoryIsTopDown)
{
    WA img = WA::create(WA_GREY, 4, 3);
    // In a 3-row image, row 2 is stored first in memory and row 0 starts two strides in.
    img.rowWrite(0)[0] = 10; // bottom row
    img.rowWrite(2)[0] = 30; // top row
    EXPECT_EQ(img.bits()[0], 30);
    EXPECT_EQ(img.bits()[2 * img.bytesPerRow()], 10);
    uint8_t r, g, b;
    // A grey pixel reports its level in r and in g.
    ASSERT_TRUE(img.GetPixel(0, 0, r, g, b));
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 10);
}

TEST(WA, PixelRoundTripForEveryType)
{
    for (uint32_t type : {WA_BILEVEL, WA_PAL16, WA_PAL256, WA_GREY, WA_TRUECOLOR}) {
        WA img = WA::create(type, 11, 5);
        // Taking values modulo maxValue + 1 keeps each stored value within what the type can hold.
        // Only true colour also keeps g and b, so only there are they checked.
        const int maxValue = type == WA_BILEVEL ? 1 : type == WA_PAL16 ? 15 : 255;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 11; ++x)
                ASSERT_TRUE(img.SetPixel(x, y, uint8_t((x * 7 + y * 3) % (maxValue + 1)),
                                         uint8_t(x), uint8_t(y)));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 11; ++x) {
                uint8_t r, g, b;
                ASSERT_TRUE(img.GetPixel(x, y, r, g, b));
                EXPECT_EQ(r, (x * 7 + y * 3) % (maxValue + 1)) << type;
                if (type == WA_TRUECOLOR) {
                    EXPECT_EQ(g, x);
                    EXPECT_EQ(b, y);
                    EXPECT_EQ(img.row(y)[3 * x], b); // blue first in memory
                }
            }
        uint8_t r, g, b;
        // Column 11 and row 5 are one past the last valid pixel, and both accessors report
        // failure.
        EXPECT_FALSE(img.GetPixel(11, 0, r, g, b));
        EXPECT_FALSE(img.SetPixel(0, 5, 1));
    }
}

TEST(WA, CopiesShareUntilWritten)
{
    WA a = WA::create(WA_TRUECOLOR, 100, 100);
    a.rowWrite(5)[0] = 1;
    // Two copies give three handles on one pixel buffer, so useCount is 3.
    WA b = a;
    WA c = b;
    EXPECT_TRUE(a.sharesPixelsWith(c));
    EXPECT_EQ(a.useCount(), 3);
    c.rowWrite(5)[0] = 2; // detaches c only
    EXPECT_FALSE(a.sharesPixelsWith(c));
    EXPECT_TRUE(a.sharesPixelsWith(b));
    EXPECT_EQ(a.row(5)[0], 1);
    EXPECT_EQ(c.row(5)[0], 2);
    // Palette changes never copy pixels.
    PALETTEENTRY ink{1, 2, 3, 0};
    // Each handle keeps its own palette, so b's entry changes while a still shares its pixels.
    b.SetPaletteEntries(32, 1, &ink);
    EXPECT_TRUE(a.sharesPixelsWith(b));
    EXPECT_NE(a.palette()[32], b.palette()[32]);
    // A writing accessor detaches once, up front.
    WAPIX pix(b, 1);
    EXPECT_FALSE(a.sharesPixelsWith(b));
    pix.GetWritableRow(5)[0] = 9;
    EXPECT_EQ(a.row(5)[0], 1);
    WAPIX readOnly(a);
    EXPECT_EQ(readOnly.GetAccessToRow(5)[0], 1);
}

TEST(WA, DefaultPalettesAndPlanarPalette)
{
    // Bilevel entry 1 and four-bit entry 15 are white, and the 256-entry default is a grey ramp
    // where entry i is (i, i, i).
    EXPECT_EQ(WA::create(WA_BILEVEL, 1, 1).palette()[1], (PALETTEENTRY{255, 255, 255, 0}));
    EXPECT_EQ(WA::create(WA_PAL16, 1, 1).palette()[15], (PALETTEENTRY{255, 255, 255, 0}));
    EXPECT_EQ(WA::create(WA_PAL256, 1, 1).palette()[77], (PALETTEENTRY{77, 77, 77, 0}));
    // The planar layout holds 256 reds, then 256 greens, then 256 blues, so entry 10 becomes (10,
    // 245, 7).
    uint8_t planar[768];
    for (int i = 0; i < 256; ++i) {
        planar[i] = uint8_t(i);
        planar[256 + i] = uint8_t(255 - i);
        planar[512 + i] = 7;
    }
    WA img = WA::createPlanar(WA_PAL256, 2, 2, planar);
    EXPECT_EQ(img.palette()[10], (PALETTEENTRY{10, 245, 7, 0}));
    PALETTEENTRY out[256];
    EXPECT_EQ(img.GetPaletteEntries(0, 256, out), 256);
    // The count is clipped to the 256 entries: starting at 250 returns 6.
    EXPECT_EQ(img.GetPaletteEntries(250, 256, out), 6);
}

TEST(WA, BlockCopyIsClippedToBothImages)
{
    WA src = WA::create(WA_GREY, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) src.SetPixel(x, y, uint8_t(10 * y + x));
    WA dst = WA::create(WA_GREY, 3, 3);
    // Only the part that fits is copied: dst (1..2, 1..2) receives src (0..1, 0..1), so dst (2, 2)
    // gets 10 * 1 + 1 = 11 and dst (1, 2) gets 10.
    ASSERT_TRUE(WA::Copy(dst, Point{1, 1}, src, Point{0, 0}, 4, 4));
    uint8_t r, g, b;
    dst.GetPixel(0, 0, r, g, b);
    EXPECT_EQ(r, 0); // untouched
    dst.GetPixel(2, 2, r, g, b);
    EXPECT_EQ(r, 11);
    dst.GetPixel(1, 2, r, g, b);
    EXPECT_EQ(r, 10);
    // Copying between different types is refused.
    EXPECT_FALSE(WA::Copy(dst, Point{0, 0}, WA::create(WA_TRUECOLOR, 2, 2), Point{0, 0}, 2, 2));
    // Bilevel copies go pixel by pixel.
    WA bits = WA::create(WA_BILEVEL, 9, 2);
    // Pixel 8 lies in the second byte of a 9-pixel bilevel row, so the copy must carry bits past
    // the first byte.
    bits.SetPixel(8, 1, 1);
    WA bits2 = WA::create(WA_BILEVEL, 9, 2);
    ASSERT_TRUE(WA::Copy(bits2, Point{0, 0}, bits, Point{0, 0}, 9, 2));
    EXPECT_TRUE(bits2.samePixels(bits));
}

TEST(WA, SamePixelsIgnoresRowPadding)
{
    WA a = WA::create(WA_TRUECOLOR, 1, 2);
    WA b = WA::create(WA_TRUECOLOR, 1, 2);
    // One true colour pixel fills 3 bytes of a 4-byte row, so byte 3 is padding.
    a.rowWrite(0)[3] = 99; // padding byte
    EXPECT_TRUE(a.samePixels(b));
    b.SetPixel(0, 1, 1, 2, 3);
    EXPECT_FALSE(a.samePixels(b));
}
