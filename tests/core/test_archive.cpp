/*
 * Tests the binary archive format: integers in little-endian order, strings with a length prefix
 * that grows with the length, and palette entries written as their own record, as a palette record
 * and as a counted block. ArchiveWriter writes to memory or to a file; ArchiveReader reads from a
 * span or through a file buffer and throws ArchiveError with a cause. writeMixed and readMixed
 * must stay in the same field order, since one reads what the other wrote. ExactBytes cuts a
 * stream to an exact heap block, and readOutcome records where a read stopped and why, so the
 * memory and file readers can be compared cut by cut.
 */
#include "palette/archive.h"
#include "palette/floss_color.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace pigmenta;
using pigmenta::test::TempDir;

namespace {

using Bytes = std::vector<uint8_t>;

// A heap block of exactly `n` bytes, so that AddressSanitizer reports any
// read past the end (a vector's capacity may hide one).
struct ExactBytes {
    // A zero-length cut still allocates one byte, so data is never null, while the span stays
    // empty.
    explicit ExactBytes(const Bytes& src, size_t n) : data(new uint8_t[n ? n : 1]), size(n)
    {
        // Copies the first n bytes; n must not exceed the size of src.
        std::copy(src.begin(), src.begin() + long(n), data.get());
    }
    std::span<const uint8_t> span() const { return {data.get(), size}; }
    std::unique_ptr<uint8_t[]> data;
    size_t size;
};

CFlossColor sampleColor(int i)
{
    CFlossColor c;
    c.brand = "Brand " + std::to_string(i);
    c.brandSource = "/opt/brands/B" + std::to_string(i) + ".dat";
    // sampleColor(2) has a 300-byte name, longer than 254, so its name needs the three-byte length
    // prefix.
    c.name = std::string(size_t(i) * 150, char('a' + i)); // 0, 150, 300 ... bytes
    // Colour 1 has no catalogue number (-1), so that case is covered.
    c.catalogNumber = i == 1 ? -1 : 1000 + i;
    // Each sample gets a different palette index, so a record that drops or keeps it can be told
    // apart.
    c.paletteIndex = 7 - i;
    c.red = uint8_t(i * 60);
    c.green = uint8_t(255 - i);
    c.blue = uint8_t(i * 17);
    return c;
}

// One stream with every kind of field, written and then read back in order.
void writeMixed(ArchiveWriter& w)
{
    w.writeUInt8(0xab);
    w.writeUInt16(0x1234);
    w.writeInt32(-2);
    w.writeUInt32(0xdeadbeef);
    w.writeString("");
    w.writeString(std::string(300, 'x'));
    const uint8_t raw[3] = {1, 2, 3};
    w.writeBytes(raw, 3);
    sampleColor(2).serialize(w);
    writePaletteBlock(w, {sampleColor(0), sampleColor(1)});
}

// Reads what writeMixed wrote and checks every value.
void readMixed(ArchiveReader& r)
{
    EXPECT_EQ(r.readUInt8(), 0xab);
    EXPECT_EQ(r.readUInt16(), 0x1234);
    EXPECT_EQ(r.readInt32(), -2);
    EXPECT_EQ(r.readUInt32(), 0xdeadbeefu);
    EXPECT_EQ(r.readString(), "");
    EXPECT_EQ(r.readString(), std::string(300, 'x'));
    uint8_t raw[3];
    r.readBytes(raw, 3);
    EXPECT_EQ(raw[2], 3);
    CFlossColor c;
    c.deserialize(r);
    // Equality ignores the palette index, so the palette block's index is checked on its own
    // below.
    EXPECT_EQ(c, sampleColor(2));
    std::vector<CFlossColor> block;
    // readPaletteBlock returns the count it read.
    EXPECT_EQ(readPaletteBlock(r, block), 2);
    ASSERT_EQ(block.size(), 2u);
    EXPECT_EQ(block[1], sampleColor(1));
    EXPECT_EQ(block[1].paletteIndex, sampleColor(1).paletteIndex);
}

Bytes mixedBytes()
{
    ArchiveWriter w;
    writeMixed(w);
    return w.bytes();
}

// What reading a stream came to: where it stopped and how.
struct Outcome {
    uint64_t position;
    std::optional<ArchiveError::Cause> error;
    bool operator==(const Outcome&) const = default;
};

// The position is taken whether or not the read threw, so it shows where reading stopped.
Outcome readOutcome(ArchiveReader& r, const std::function<void(ArchiveReader&)>& read)
{
    try {
        read(r);
        return {r.position(), std::nullopt};
    } catch (const ArchiveError& e) {
        return {r.position(), e.cause()};
    }
}

} // namespace

// Lengths 0 to 254 use one byte; 255 to 65533 use 0xff followed by a 16-bit length; 65534 and up
// use 0xff 0xffff followed by a 32-bit length. 0xff is the escape byte and 16-bit 0xfffe marks
// wide characters, so neither can be a length. 70000 is 0x00011170, written 70 11 01 00.
TEST(Archive, FrameworkStringPrefixAtEveryBoundary)
{
    struct Case {
        size_t length;
        Bytes prefix;
    } cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xfe}},
        {255, {0xff, 0xff, 0x00}},
        {256, {0xff, 0x00, 0x01}},
        {65533, {0xff, 0xfd, 0xff}},
        {65534, {0xff, 0xff, 0xff, 0xfe, 0xff, 0x00, 0x00}},
        {65535, {0xff, 0xff, 0xff, 0xff, 0xff, 0x00, 0x00}},
        {70000, {0xff, 0xff, 0xff, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        std::string text(c.length, '\0');
        // 31 is odd, so 256 consecutive i produce every byte value once.
        for (size_t i = 0; i < c.length; ++i) text[i] = char(i * 31 + 7); // every byte value
        ArchiveWriter w;
        w.writeString(text);
        const Bytes& bytes = w.bytes();
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
        EXPECT_EQ(bytes.size(), frameworkStringSize(c.length));
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin()));
        EXPECT_TRUE(std::equal(text.begin(), text.end(), bytes.begin() + long(c.prefix.size()),
                               [](char t, uint8_t b) { return uint8_t(t) == b; }));

        ArchiveReader r(bytes);
        EXPECT_EQ(r.readString(), text);
        EXPECT_EQ(r.remaining(), 0u);
    }
}

TEST(Archive, IntegersAreLittleEndianWithoutPadding)
{
    ArchiveWriter w;
    w.writeUInt8(0x01);
    w.writeUInt16(0x0302);
    w.writeInt32(-2);
    w.writeUInt32(0x0a090807);
    w.writeInt32(INT32_MIN);
    // -2 is fe ff ff ff and INT32_MIN is 00 00 00 80, with no gap between the fields.
    const Bytes expected = {0x01, 0x02, 0x03, 0xfe, 0xff, 0xff, 0xff, 0x07, 0x08,
                            0x09, 0x0a, 0x00, 0x00, 0x00, 0x80};
    EXPECT_EQ(w.bytes(), expected);

    ArchiveReader r(expected);
    EXPECT_EQ(r.readUInt8(), 0x01);
    EXPECT_EQ(r.readUInt16(), 0x0302);
    EXPECT_EQ(r.readInt32(), -2);
    EXPECT_EQ(r.readUInt32(), 0x0a090807u);
    EXPECT_EQ(r.readInt32(), INT32_MIN);
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(Archive, MalformedStringPrefixes)
{
    // A 16-bit length of 0xfffe marks wide characters and is refused as BadFormat. Lengths larger
    // than the data that follows give EndOfFile, among them 0x0100 with one byte left and
    // 0xffffffff.
    struct Case {
        const char* what;
        Bytes bytes;
        ArchiveError::Cause cause;
    } cases[] = {
        {"wide-character marker", {0xff, 0xfe, 0xff, 0x02, 'a', 0, 'b', 0}, ArchiveError::BadFormat},
        {"16-bit length beyond data", {0xff, 0x00, 0x01, 'a'}, ArchiveError::EndOfFile},
        {"32-bit length of 4 GiB", {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 'a'},
         ArchiveError::EndOfFile},
        {"one-byte length beyond data", {0x05, 'a', 'b'}, ArchiveError::EndOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An exact block means that any read past the data shows up under AddressSanitizer.
        ExactBytes exact(c.bytes, c.bytes.size());
        ArchiveReader r(exact.span());
        try {
            r.readString();
            ADD_FAILURE() << "no error";
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.cause(), c.cause);
        }
    }
}

// Cutting the stream at any byte must raise ArchiveError, never read past the
// cut, and never succeed.
TEST(Archive, TruncatedStreamAtEveryOffsetRaises)
{
    const Bytes full = mixedBytes();
    {
        ArchiveReader r(full);
        readMixed(r);
        EXPECT_EQ(r.remaining(), 0u);
    }
    // Every cut is shorter than the stream, so each read must fail, and the reader's position must
    // not pass the cut.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        ExactBytes exact(full, cut);
        ArchiveReader r(exact.span());
        const Outcome o = readOutcome(r, [](ArchiveReader& ar) { readMixed(ar); });
        ASSERT_TRUE(o.error.has_value()) << "cut at " << cut;
        EXPECT_EQ(*o.error, ArchiveError::EndOfFile) << "cut at " << cut;
        EXPECT_LE(o.position, cut);
    }
}

// The file reader goes through a buffer; it must agree with the memory reader
// on every value, error and position, including at every cut of the stream.
TEST(Archive, FileReaderMatchesMemoryReader)
{
    TempDir dir;
    const Bytes full = mixedBytes();
    auto read = [](ArchiveReader& ar) { readMixed(ar); };
    // The loop runs up to the full size, where both readers must succeed and end at the same
    // position.
    for (size_t cut = 0; cut <= full.size(); ++cut) {
        const std::string path = dir.write("cut.bin", Bytes(full.begin(), full.begin() + long(cut)));
        ExactBytes exact(full, cut);
        ArchiveReader mem(exact.span());
        ArchiveReader file(path);
        EXPECT_EQ(file.size(), cut);
        // Outcomes are equal only when the position and the cause (or its absence) both match.
        EXPECT_EQ(readOutcome(file, read), readOutcome(mem, read)) << "cut at " << cut;
    }
}

// Reads that straddle the file buffer (64 KiB), then rewind and read again.
TEST(Archive, FileReaderAcrossBufferBoundariesAndRewind)
{
    TempDir dir;
    ArchiveWriter w(dir.file("big.bin"));
    // 70000 bytes are more than the 64 KiB buffer, so this string crosses at least one buffer
    // boundary.
    const std::string big(70000, 'q');
    w.writeUInt8(7);
    w.writeString(big);
    w.writeInt32(123456);
    w.writeString(std::string(65530, 'r'));
    w.writeUInt16(0xbeef);
    w.close();

    ArchiveReader r(dir.file("big.bin"));
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(r.readUInt8(), 7);
        EXPECT_EQ(r.readString(), big);
        EXPECT_EQ(r.readInt32(), 123456);
        EXPECT_EQ(r.readString().size(), 65530u);
        EXPECT_EQ(r.readUInt16(), 0xbeef);
        EXPECT_EQ(r.remaining(), 0u);
        EXPECT_THROW(r.readUInt8(), ArchiveError);
        r.rewind();
    }
    // Skipping 1 byte and then all but the last 2 lands on the final 0xbeef.
    r.skip(1);
    r.skip(r.remaining() - 2);
    EXPECT_EQ(r.readUInt16(), 0xbeef);
    r.rewind();
    // Skipping beyond the end throws instead of clamping.
    EXPECT_THROW(r.skip(r.size() + 1), ArchiveError);
}

TEST(Archive, ReadCountRefusesCountsTheDataCannotHold)
{
    // readCount reads a 4-byte count and refuses a negative count, or one whose count x minRecord
    // bytes exceed what is left. 3 records of 14 bytes need 42 bytes, so 41 fails.
    struct Case {
        int32_t count;
        size_t bytesAfter;
        uint64_t minRecord;
        bool ok;
    } cases[] = {
        {0, 0, 14, true},
        {3, 42, 14, true},  // exactly fits
        {3, 41, 14, false}, // one byte short
        {-1, 100, 14, false},
        {INT32_MIN, 100, 14, false},
        {INT32_MAX, 100, 14, false},
        {INT32_MAX, 0, 0, true}, // no record size: only the sign is checked
        {-5, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count) + " with " + std::to_string(c.bytesAfter) +
                     " bytes");
        ArchiveWriter w;
        w.writeInt32(c.count);
        for (size_t i = 0; i < c.bytesAfter; ++i) w.writeUInt8(0);
        ArchiveReader r(w.bytes());
        if (c.ok) {
            EXPECT_EQ(r.readCount(c.minRecord), c.count);
        } else {
            EXPECT_THROW(r.readCount(c.minRecord), ArchiveError);
        }
    }
}

TEST(Archive, AbsurdPaletteCountFailsBeforeReadingAnyRecord)
{
    ArchiveWriter w;
    // A billion records of at least 14 bytes cannot fit, so the block fails at its count and no
    // record is read into colors.
    w.writeInt32(1'000'000'000);
    sampleColor(0).writePaletteRecord(w);
    ArchiveReader r(w.bytes());
    std::vector<CFlossColor> colors;
    EXPECT_THROW(readPaletteBlock(r, colors), ArchiveError);
    EXPECT_TRUE(colors.empty());
    // Three empty strings of one prefix byte each, two 32-bit numbers and three colour bytes: 3 +
    // 8 + 3 = 14.
    EXPECT_EQ(kMinPaletteRecordBytes, frameworkStringSize(0) * 3 + 4 + 4 + 3);
}

TEST(Archive, FileErrors)
{
    TempDir dir;
    struct Case {
        const char* what;
        std::string path;
    } readCases[] = {
        {"missing file", dir.file("none.bin")},
        {"a folder", dir.path()},
    };
    for (const Case& c : readCases) {
        SCOPED_TRACE(c.what);
        try {
            ArchiveReader r(c.path);
            ADD_FAILURE() << "opened";
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.cause(), ArchiveError::FileError);
            // The message names the path that failed.
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos);
        }
    }
    // The writer's constructor throws when the target's folder does not exist.
    EXPECT_THROW(ArchiveWriter(dir.file("missing/folder.bin")), ArchiveError);
}

TEST(Archive, FileWriterWritesWhatTheMemoryWriterHolds)
{
    TempDir dir;
    ArchiveWriter file(dir.file("mixed.bin"));
    writeMixed(file);
    file.close();
    file.close(); // a second close is harmless
    const Bytes mem = mixedBytes();
    EXPECT_EQ(pigmenta::test::readAll(dir.file("mixed.bin")), std::string(mem.begin(), mem.end()));
}

// The entry's own record has no palette index; the palette record has it right
// after the catalogue number.
TEST(PaletteEntry, RecordLayouts)
{
    CFlossColor c;
    c.brand = "B";
    c.brandSource = "S";
    c.name = "Nm";
    c.catalogNumber = 7;
    c.paletteIndex = 3;
    c.red = 1;
    c.green = 2;
    c.blue = 3;

    ArchiveWriter own;
    c.serialize(own);
    // Own record: each string is one length byte plus its text, then catalogue 7 as four
    // little-endian bytes, then red, green and blue: 14 bytes.
    const Bytes ownBytes = {1, 'B', 1, 'S', 2, 'N', 'm', 7, 0, 0, 0, 1, 2, 3};
    EXPECT_EQ(own.bytes(), ownBytes);

    ArchiveWriter pal;
    c.writePaletteRecord(pal);
    // The palette record puts index 3 as four bytes after the catalogue number, 18 bytes in all.
    const Bytes palBytes = {1, 'B', 1, 'S', 2, 'N', 'm', 7, 0, 0, 0, 3, 0, 0, 0, 1, 2, 3};
    EXPECT_EQ(pal.bytes(), palBytes);

    // Loading the own record keeps the palette index the entry had.
    CFlossColor back;
    // Preset to 11 to show that reading the own record leaves the palette index alone.
    back.paletteIndex = 11;
    ArchiveReader r(own.bytes());
    back.deserialize(r);
    EXPECT_EQ(back, c);
    EXPECT_EQ(back.paletteIndex, 11);

    CFlossColor fromPal;
    ArchiveReader rp(pal.bytes());
    fromPal.readPaletteRecord(rp);
    EXPECT_EQ(fromPal, c);
    EXPECT_EQ(fromPal.paletteIndex, 3);
}

TEST(PaletteEntry, EqualityIgnoresOnlyThePaletteIndex)
{
    const CFlossColor base = sampleColor(3);
    CFlossColor other = base;
    other.paletteIndex = 99;
    EXPECT_EQ(other, base);

    const std::vector<std::function<void(CFlossColor&)>> changes = {
        [](CFlossColor& c) { c.brand += "x"; },
        [](CFlossColor& c) { c.brandSource += "x"; },
        [](CFlossColor& c) { c.name[0] = char(std::toupper(c.name[0])); }, // case counts
        [](CFlossColor& c) { c.catalogNumber += 1; },
        [](CFlossColor& c) { c.red ^= 1; },
        [](CFlossColor& c) { c.green ^= 1; },
        [](CFlossColor& c) { c.blue ^= 1; },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        CFlossColor changed = base;
        changes[i](changed);
        // Each single change must break equality, so every compared field is covered.
        EXPECT_FALSE(changed == base) << "change " << i;
    }
}

TEST(PaletteEntry, LabelTexts)
{
    CFlossColor c;
    c.name = "Sky";
    c.brand = "Basic";
    c.red = 255;
    c.green = 0;
    c.blue = 17;
    // The catalogue number is shown as -1 when none was set.
    EXPECT_EQ(c.shortLabel(), "Sky, Catalog No - -1, Brand - Basic");
    EXPECT_EQ(c.detailText(), "Name: Sky\nCatalog No: -1\nBrand: Basic\nRed: 255, Green: 0, Blue: 17");
    // Packed with blue in the high byte and red in the low byte: blue 0x11, green 0x00, red 0xff
    // give 0x1100ff.
    EXPECT_EQ(c.colorRef(), 0x1100ffu);
}
