#include "doc/image_block.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <random>
#include <thread>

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

// noisyImage, with one palette entry changed for a palette image: the block
// stores the palette, so a default one would hide a fault in writing it.
WA caseImage(uint32_t type, int w, int h, unsigned seed)
{
    WA img = noisyImage(type, w, h, seed);
    if (type == WA_PAL256) {
        PALETTEENTRY ink{200, 10, 20, 0};
        img.SetPaletteEntries(32, 1, &ink);
    }
    return img;
}

::testing::Message caseName(uint32_t type, int w, int h, size_t chunkBytes)
{
    return ::testing::Message() << "kind " << type << ", " << w << " x " << h << ", chunks of " << chunkBytes;
}

std::vector<uint8_t> encode(const WA& img, size_t chunkBytes = kImageChunkBytes)
{
    ArchiveWriter w;
    writeImageBlock(w, img, chunkBytes);
    return w.bytes();
}

// Decodes `block` with nothing but zlib, the way any reader of the format
// would: one inflate (zlib header, default window) over the rows' bytes in
// order, flushed after each row. Each row's bytes must complete exactly that
// row. Returns the stored rows back to back, row 0 first.
std::vector<uint8_t> inflateRowsPlainly(const std::vector<uint8_t>& block, const WA& like)
{
    ArchiveReader r(block);
    r.skip(like.type() == WA_PAL256 ? 12 + 1024 : 12);
    const size_t rowBytes = size_t(like.bytesPerRow());
    std::vector<uint8_t> rows(rowBytes * size_t(like.height()));
    z_stream z{};
    EXPECT_EQ(inflateInit(&z), Z_OK);
    z.next_out = rows.data();
    z.avail_out = uInt(rows.size());
    for (int y = 0; y < like.height(); ++y) {
        std::vector<uint8_t> in(size_t(r.readInt32()));
        r.readBytes(in.data(), in.size());
        z.next_in = in.data();
        z.avail_in = uInt(in.size());
        const int rc = inflate(&z, Z_SYNC_FLUSH);
        EXPECT_TRUE(rc == Z_OK || rc == Z_BUF_ERROR) << "row " << y << " rc " << rc;
        EXPECT_EQ(z.total_out, rowBytes * size_t(y + 1)) << "row " << y;
        EXPECT_EQ(z.avail_in, 0u) << "row " << y;
        if (::testing::Test::HasFailure()) break;
    }
    inflateEnd(&z);
    EXPECT_EQ(r.remaining(), 0u);
    return rows;
}

std::vector<uint8_t> storedRows(const WA& img)
{
    std::vector<uint8_t> rows;
    for (int y = 0; y < img.height(); ++y) rows.insert(rows.end(), img.row(y), img.row(y) + img.bytesPerRow());
    return rows;
}

} // namespace

// Each case goes through our reader and through plain zlib, and is written
// twice: the rows must come back exactly (padding included) and the two
// writes must be the same bytes whatever the threads did.
TEST(ImageBlock, RoundTripsThroughOurReaderAndPlainZlib)
{
    constexpr size_t kOneRowPerChunk = 1;
    struct Case {
        uint32_t type;
        int w, h;
        size_t chunkBytes;
    } cases[] = {
        // One chunk: a single plain zlib stream.
        {WA_TRUECOLOR, 1, 3, kImageChunkBytes},   {WA_TRUECOLOR, 601, 17, kImageChunkBytes},
        {WA_PAL256, 5, 5, kImageChunkBytes},      {WA_GREY, 1240, 9, kImageChunkBytes},
        {WA_BILEVEL, 33, 4, kImageChunkBytes},    {WA_PAL16, 7, 2, kImageChunkBytes},
        {WA_GREY, 3, 1, kImageChunkBytes},
        // Several chunks at the real chunk size: about 3.2 of them.
        {WA_TRUECOLOR, 1501, 3000, kImageChunkBytes},
        // Small chunks: each kind with a boundary after every row, rows
        // wider than the 32 KiB window (the primed history starts mid-row),
        // and chunks shorter than the window (it spans several chunks).
        {WA_TRUECOLOR, 1, 1, kOneRowPerChunk},    {WA_TRUECOLOR, 13, 40, kOneRowPerChunk},
        {WA_PAL256, 250, 31, kOneRowPerChunk},    {WA_GREY, 1239, 12, kOneRowPerChunk},
        {WA_BILEVEL, 33, 64, kOneRowPerChunk},    {WA_PAL16, 999, 9, kOneRowPerChunk},
        {WA_TRUECOLOR, 12001, 7, kOneRowPerChunk}, {WA_TRUECOLOR, 12001, 9, 50000},
        {WA_GREY, 301, 500, 5000},                {WA_PAL256, 4097, 200, 3 * 4097},
        {WA_BILEVEL, 8191, 300, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(caseName(c.type, c.w, c.h, c.chunkBytes));
        const WA img = caseImage(c.type, c.w, c.h, 7);
        const std::vector<uint8_t> bytes = encode(img, c.chunkBytes);
        ArchiveReader r(bytes);
        WA back;
        ASSERT_NO_THROW(back = readImageBlock(r, true));
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(r.remaining(), 0u);
        EXPECT_EQ(back.type(), c.type);
        EXPECT_EQ(std::memcmp(back.bits(), img.bits(), img.byteCount()), 0);
        if (c.type == WA_PAL256) {
            EXPECT_EQ(back.palette(), img.palette());
        }
        EXPECT_TRUE(inflateRowsPlainly(bytes, img) == storedRows(img));
        EXPECT_TRUE(encode(img, c.chunkBytes) == bytes) << "a second write differs";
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

// The bytes of blocks written by the writer before it learnt to compress
// ahead of the save, as zlib's crc32 and length. Whatever changes in how the
// rows are scheduled, buffered or reused, the file must not change by a byte.
TEST(ImageBlock, WrittenBytesAreThoseOfEarlierVersions)
{
    struct Case {
        uint32_t type;
        int w, h;
        size_t chunkBytes;
        uint32_t crc;
        size_t size;
    } cases[] = {
        {WA_TRUECOLOR, 1501, 3000, kImageChunkBytes, 0x77cd6b6e, 8553186}, // four chunks
        {WA_TRUECOLOR, 601, 17, kImageChunkBytes, 0x70a3f486, 22520},      // one chunk, padded rows
        {WA_TRUECOLOR, 12001, 9, 50000, 0xb61bf9c2, 203002},  // rows wider than the window
        {WA_PAL256, 4097, 200, 3 * 4097, 0x116f25dd, 524974}, // palette, chunks of 3 rows
        {WA_GREY, 301, 500, 5000, 0x265ca1af, 107941},        // chunks shorter than the window
        {WA_BILEVEL, 33, 64, 1, 0x6ca4cc43, 1121},            // a chunk per row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(caseName(c.type, c.w, c.h, c.chunkBytes));
        const WA img = caseImage(c.type, c.w, c.h, 11);
        const std::vector<uint8_t> bytes = encode(img, c.chunkBytes);
        const uint32_t crc = uint32_t(crc32(0, bytes.data(), uInt(bytes.size())));
        EXPECT_EQ(bytes.size(), c.size);
        EXPECT_EQ(crc, c.crc) << std::hex << "0x" << crc;
    }
}

// A block compressed ahead is the block written without it, byte for byte,
// whether the save comes at once (the thread has barely started) or after
// the thread has done what it may; and a changed picture, another chunk size
// or a second save each leave it aside.
TEST(ImageBlock, CompressedAheadWritesTheSameBytes)
{
    struct Case {
        const char* name;
        uint32_t type;
        int w, h;
        size_t chunkBytes;
    } cases[] = {
        {"photo size chunks", WA_TRUECOLOR, 1501, 3000, kImageChunkBytes},
        {"one chunk", WA_TRUECOLOR, 601, 17, kImageChunkBytes},
        {"a chunk per row", WA_PAL256, 250, 31, 1},
        {"chunks shorter than the window", WA_GREY, 301, 500, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WA img = caseImage(c.type, c.w, c.h, 11);
        const std::vector<uint8_t> plain = encode(img, c.chunkBytes);
        for (const bool waitFirst : {false, true}) {
            ImageBlockAhead ahead(img, c.chunkBytes);
            EXPECT_TRUE(ahead.covers(img, c.chunkBytes));
            EXPECT_FALSE(ahead.covers(img, c.chunkBytes + 1));
            // Long enough for the thread to reach its limit; the bytes may
            // not depend on it either way.
            if (waitFirst) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ArchiveWriter w;
            writeImageBlock(w, img, &ahead, c.chunkBytes);
            EXPECT_TRUE(w.bytes() == plain) << (waitFirst ? "after a wait" : "at once");
            EXPECT_FALSE(ahead.covers(img, c.chunkBytes)) << "used twice";
            ArchiveWriter again;
            writeImageBlock(again, img, &ahead, c.chunkBytes);
            EXPECT_TRUE(again.bytes() == plain);
        }
    }
}

TEST(ImageBlock, AWriteToThePictureLeavesTheAheadBlockAside)
{
    WA img = caseImage(WA_TRUECOLOR, 1501, 1500, 3); // two chunks
    ImageBlockAhead ahead(img);
    const WA before = img;
    img.rowWrite(0)[0] ^= 0xff; // copies the pixels the ahead block shares
    img.rowWrite(img.height() - 1)[7] ^= 0x55;
    EXPECT_FALSE(ahead.covers(img));
    ArchiveWriter w;
    writeImageBlock(w, img, &ahead);
    EXPECT_TRUE(w.bytes() == encode(img));
    ArchiveReader r(w.bytes());
    EXPECT_TRUE(readImageBlock(r, true).samePixels(img));
    // The picture the thread started on is still its own, and still covered.
    EXPECT_TRUE(ahead.covers(before));
}

TEST(ImageBlock, AheadBlocksOfNothingOrDroppedUnusedAreHarmless)
{
    ImageBlockAhead nothing{WA()};
    EXPECT_FALSE(nothing.covers(WA()));
    ArchiveWriter w;
    writeImageBlock(w, WA(), &nothing);
    EXPECT_EQ(w.bytes(), std::vector<uint8_t>(12, 0xff));
    // Dropped while its thread is inside a chunk: stops within a row.
    const WA img = caseImage(WA_TRUECOLOR, 1501, 3000, 5);
    for (int i = 0; i < 3; ++i) ImageBlockAhead dropped(img);
}
