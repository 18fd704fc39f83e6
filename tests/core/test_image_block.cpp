#include "doc/image_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace pigmenta;

namespace {

WA noisyImage(uint32_t type, int w, int h, unsigned seed)
{
    WA img = WA::create(type, w, h);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = img.rowWrite(y);
        // Smooth gradient with some noise: compresses, but not to nothing.
        for (int i = 0; i < img.bytesPerRow(); ++i) row[i] = uint8_t((i / 3 + y + rng() % 4) & 0xff);
    }
    return img;
}

std::vector<uint8_t> encode(const WA& img)
{
    ArchiveWriter w;
    writeImageBlock(w, img);
    return w.bytes();
}

} // namespace

TEST(ImageBlock, RoundTripEveryKindAndAwkwardWidths)
{
    struct Case {
        uint32_t type;
        int w, h;
    } cases[] = {{WA_TRUECOLOR, 1, 3}, {WA_TRUECOLOR, 601, 17}, {WA_PAL256, 5, 5},
                 {WA_GREY, 1240, 9},   {WA_BILEVEL, 33, 4},    {WA_PAL16, 7, 2}};
    for (const Case& c : cases) {
        WA img = noisyImage(c.type, c.w, c.h, 7);
        if (c.type == WA_PAL256) {
            PALETTEENTRY ink{200, 10, 20, 0};
            img.SetPaletteEntries(32, 1, &ink);
        }
        const std::vector<uint8_t> bytes = encode(img);
        ArchiveReader r(bytes);
        WA back = readImageBlock(r, true);
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(r.remaining(), 0u);
        EXPECT_EQ(back.type(), c.type);
        // Padding bytes are stored too, so the whole buffer must match.
        EXPECT_EQ(std::memcmp(back.bits(), img.bits(), img.byteCount()), 0)
            << "type " << c.type << " width " << c.w;
        if (c.type == WA_PAL256) {
            EXPECT_EQ(back.palette(), img.palette());
        }
    }
}

TEST(ImageBlock, AbsentImageIsTwelveBytesOfMinusOne)
{
    const std::vector<uint8_t> bytes = encode(WA());
    EXPECT_EQ(bytes, std::vector<uint8_t>(12, 0xff));
    ArchiveReader r(bytes);
    EXPECT_TRUE(readImageBlock(r, true).isNull());
}

TEST(ImageBlock, HeaderAndRowLengthsLayout)
{
    // A 24-bit image of width 1: each row is 4 stored bytes (3 + padding), and
    // each row's length counts only what deflate produced for that row.
    WA img = WA::create(WA_TRUECOLOR, 1, 2);
    img.SetPixel(0, 0, 1, 2, 3);
    const std::vector<uint8_t> bytes = encode(img);
    ArchiveReader r(bytes);
    EXPECT_EQ(r.readInt32(), 1);
    EXPECT_EQ(r.readInt32(), 2);
    EXPECT_EQ(r.readInt32(), 16);
    for (int row = 0; row < 2; ++row) {
        const int32_t n = r.readInt32();
        ASSERT_GT(n, 0);
        r.skip(uint64_t(n));
    }
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(ImageBlock, RawLegacyRows)
{
    WA img = noisyImage(WA_GREY, 6, 3, 1);
    ArchiveWriter w;
    w.writeInt32(6);
    w.writeInt32(3);
    w.writeInt32(8);
    for (int y = 0; y < 3; ++y) w.writeBytes(img.row(y), size_t(img.bytesPerRow()));
    ArchiveReader r(w.bytes());
    WA back = readImageBlock(r, false);
    EXPECT_TRUE(back.samePixels(img));
}

TEST(ImageBlock, TruncatedOrCorruptBlocksFailCleanly)
{
    const std::vector<uint8_t> good = encode(noisyImage(WA_TRUECOLOR, 37, 11, 3));
    for (size_t len = 0; len < good.size(); ++len) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + long(len));
        ArchiveReader r(cut);
        EXPECT_THROW(readImageBlock(r, true), ArchiveError) << "length " << len;
    }
    // Flipped bytes in the compressed data: an error or an image, never a crash.
    std::mt19937 rng(5);
    for (int i = 0; i < 300; ++i) {
        std::vector<uint8_t> bad = good;
        bad[12 + rng() % (bad.size() - 12)] ^= uint8_t(1 + rng() % 255);
        ArchiveReader r(bad);
        try {
            readImageBlock(r, true);
        } catch (const ArchiveError&) {
        }
    }
}

TEST(ImageBlock, HostileSizesAreRefusedBeforeAllocating)
{
    struct Case {
        int32_t w, h, kind;
        bool compressed;
    } cases[] = {
        {100000, 100000, 16, true}, // 30 GB claimed by a few bytes
        {20000, 20000, 16, false},  // raw rows longer than the file
        {0, 5, 16, true},           {5, -3, 16, true},
        {5, 5, 3, true},            {-2, 5, 16, true},
        {1 << 30, 1, 16, true},     // row length overflows
    };
    for (const Case& c : cases) {
        ArchiveWriter w;
        w.writeInt32(c.w);
        w.writeInt32(c.h);
        w.writeInt32(c.kind);
        for (int i = 0; i < 64; ++i) w.writeInt32(0);
        ArchiveReader r(w.bytes());
        EXPECT_THROW(readImageBlock(r, c.compressed), ArchiveError) << c.w << "x" << c.h;
    }
}
