#include "acquire/dib_image.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace pigmenta {

namespace {

constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kCoreHeaderSize = 12;
constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreResolution = (300u << 16) | 300u;
constexpr uint32_t kFallbackResolution = (72u << 16) | 72u;

uint16_t readU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t readU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
int32_t readI32(const uint8_t* p) { return int32_t(readU32(p)); }

// What the header says, already checked for values we can convert.
struct DibHeader {
    size_t headerSize = 0;
    int width = 0;
    int height = 0;        // rows, always positive
    bool topDown = false;  // negative stored height: first stored row is the top
    int bits = 0;          // 1, 4, 8 or 24
    size_t entrySize = 0;  // bytes per colour table entry
    size_t fullTable = 0;  // 2^bits entries below 16 bits, else none
    uint32_t colorsUsed = 0;
    uint32_t resolution = 0;
};

// Pixels per metre -> dots per inch, rounded; 0 when below 1. The WA keeps
// each direction in 16 bits, so larger values are clamped there.
int dpiOf(int32_t pixelsPerMetre)
{
    const long dpi = std::lround(double(pixelsPerMetre) * 0.0254);
    if (dpi < 1) return 0;
    return dpi > 0xffff ? 0xffff : int(dpi);
}

bool supportedBits(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24; }

bool readHeader(const uint8_t* data, size_t size, DibHeader& h)
{
    if (size < 4) return false;
    h.headerSize = readU32(data);
    int64_t width = 0, height = 0;
    if (h.headerSize == kInfoHeaderSize) {
        if (size < kInfoHeaderSize) return false;
        width = readI32(data + 4);
        height = readI32(data + 8);
        h.bits = readU16(data + 14);
        if (readU32(data + 16) != 0) return false; // compressed
        h.colorsUsed = readU32(data + 32);
        h.entrySize = 4;
        const int x = dpiOf(readI32(data + 24));
        const int y = dpiOf(readI32(data + 28));
        h.resolution = (x < 1 || y < 1) ? kFallbackResolution : (uint32_t(y) << 16) | uint32_t(x);
    } else if (h.headerSize == kCoreHeaderSize) {
        if (size < kCoreHeaderSize) return false;
        width = readU16(data + 4);
        height = readU16(data + 6);
        h.bits = readU16(data + 10);
        h.entrySize = 3;
        h.resolution = kCoreResolution;
    } else {
        return false;
    }
    if (!supportedBits(h.bits)) return false;
    h.topDown = height < 0;
    if (h.topDown) height = -height; // int64: safe for INT32_MIN
    constexpr int64_t kMaxSide = std::numeric_limits<int>::max();
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
    h.width = int(width);
    h.height = int(height);
    h.fullTable = h.bits < 16 ? size_t(1) << h.bits : 0;
    return true;
}

using ColorTable = std::array<std::array<uint8_t, 3>, 256>; // blue, green, red

// Copies the first `entries` table entries; the rest stay black.
ColorTable readTable(const uint8_t* table, size_t entries, size_t entrySize)
{
    ColorTable colors{};
    for (size_t i = 0; i < entries; ++i)
        std::memcpy(colors[i].data(), table + i * entrySize, 3);
    return colors;
}

// One stored row of palette indices (Bits = 1, 4 or 8, most significant
// pixel first) to blue/green/red triples.
template <int Bits>
void expandRow(const uint8_t* src, uint8_t* dst, int width, const ColorTable& colors)
{
    constexpr int perByte = 8 / Bits;
    constexpr unsigned mask = (1u << Bits) - 1;
    for (int x = 0; x < width; ++x) {
        const int shift = 8 - Bits * (x % perByte + 1);
        const unsigned index = (src[x / perByte] >> shift) & mask;
        std::memcpy(dst + size_t(x) * 3, colors[index].data(), 3);
    }
}

// Converts once the header is known. `tableEntries` entries are read from
// right after the header; the pixels start `pixelOffset` bytes into `data`.
WA convert(const uint8_t* data, size_t size, const DibHeader& h, size_t tableEntries,
           size_t pixelOffset)
{
    const size_t tableEnd = h.headerSize + tableEntries * h.entrySize; // at most 40 + 1024
    if (tableEnd > size || pixelOffset < tableEnd || pixelOffset > size) return WA();
    const uint64_t stride = (uint64_t(h.bits) * uint64_t(h.width) + 31) / 32 * 4;
    // Division, not multiplication: stride x height may exceed 64 bits.
    if (uint64_t(h.height) > (size - pixelOffset) / stride) return WA();

    WA image = WA::create(WA_TRUECOLOR, h.width, h.height); // null when too large
    if (image.isNull()) return image;
    image.setResolution(h.resolution);

    const ColorTable colors = readTable(data + h.headerSize, tableEntries, h.entrySize);
    uint8_t* bits = image.bitsWrite();
    const size_t outStride = size_t(image.bytesPerRow());
    for (int i = 0; i < h.height; ++i) {
        const uint8_t* src = data + pixelOffset + size_t(i) * stride;
        // Memory holds the top row first; a bottom-up bitmap stores it last.
        const size_t memoryRow = h.topDown ? size_t(i) : size_t(h.height - 1 - i);
        uint8_t* dst = bits + memoryRow * outStride;
        switch (h.bits) {
        case 1: expandRow<1>(src, dst, h.width, colors); break;
        case 4: expandRow<4>(src, dst, h.width, colors); break;
        case 8: expandRow<8>(src, dst, h.width, colors); break;
        default: std::memcpy(dst, src, size_t(h.width) * 3); break;
        }
    }
    return image;
}

} // namespace

WA dibToImage(const uint8_t* data, size_t size)
{
    if (!data) return WA();
    DibHeader h;
    if (!readHeader(data, size, h)) return WA();
    const size_t pixels = h.headerSize + h.fullTable * h.entrySize;
    return convert(data, size, h, h.fullTable, pixels);
}

WA bmpFileToImage(const uint8_t* data, size_t size)
{
    if (!data || size < kFileHeaderSize || data[0] != 'B' || data[1] != 'M') return WA();
    const uint8_t* dib = data + kFileHeaderSize;
    const size_t dibSize = size - kFileHeaderSize;
    DibHeader h;
    if (!readHeader(dib, dibSize, h)) return WA();
    size_t entries = h.fullTable;
    if (h.colorsUsed > 0 && h.colorsUsed < h.fullTable) entries = h.colorsUsed;
    // 0 is what some writers leave there: then the pixels follow the table.
    const uint32_t fileOffset = readU32(data + 10);
    const size_t pixels = fileOffset == 0 ? h.headerSize + entries * h.entrySize
                          : fileOffset < kFileHeaderSize ? 0 // refused by convert()
                                                         : size_t(fileOffset) - kFileHeaderSize;
    return convert(dib, dibSize, h, entries, pixels);
}

} // namespace pigmenta
