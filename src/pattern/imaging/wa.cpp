/*
 * Implements the copy-on-write raster: create pads rows to 4 bytes, zero-fills a new buffer and
 * gives it a default or supplied palette, and the accessors unpack 1-, 4-, 8- and 24-bit rows.
 * Copy clips a block to both images and moves it with care for overlap. Every write first calls
 * detach, which copies the buffer while other WA values share it, so earlier copies keep their
 * pixels; WAPIX detaches once on construction.
 */
#include "pattern/imaging/wa.h"

#include <cstring>
#include <new>

namespace pigmenta {

namespace {

// The 16 standard colours of a 4-bit palette image.
constexpr uint8_t kVga16[16][3] = {
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
    {0, 128, 128},   {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};

bool knownType(uint32_t type)
{
    return type == WA_BILEVEL || type == WA_PAL16 || type == WA_PAL256 || type == WA_GREY ||
           type == WA_TRUECOLOR;
}

} // namespace

int WA::bitsPerPixel(uint32_t type)
{
    switch (type) {
    case WA_BILEVEL: return 1;
    case WA_PAL16: return 4;
    case WA_PAL256:
    case WA_GREY: return 8;
    case WA_TRUECOLOR: return 24;
    default: return 0;
    }
}

int64_t WA::bytesPerRowFor(uint32_t type, int width)
{
    const int bpp = bitsPerPixel(type);
    if (bpp == 0 || width <= 0) return -1;
    // Sixty-four-bit arithmetic rounds the row up to whole 32-bit words: type 16, width 10 gives
    // 240 bits, 8 words, 32 bytes; bilevel, width 10 gives 4 bytes.
    const int64_t bits = int64_t(width) * bpp;
    const int64_t bytes = ((bits + 31) / 32) * 4;
    if (bytes > INT32_MAX) return -1;
    return bytes;
}

namespace {

WaPalette buildDefaultPalette(uint32_t type)
{
    WaPalette pal{};
    // Entries not set stay zero: a bilevel palette is black then white, the 16-colour one has 16
    // table colours, and any other type gets the grey ramp.
    if (type == WA_BILEVEL) {
        pal[1] = PALETTEENTRY{255, 255, 255, 0};
    } else if (type == WA_PAL16) {
        for (int i = 0; i < 16; ++i) pal[i] = PALETTEENTRY{kVga16[i][0], kVga16[i][1], kVga16[i][2], 0};
    } else {
        for (int i = 0; i < 256; ++i) pal[i] = PALETTEENTRY{uint8_t(i), uint8_t(i), uint8_t(i), 0};
    }
    return pal;
}

// Built once: images are made per region while a pattern is drawn, and
// rebuilding 256 entries each time showed up in that loop.
const WaPalette& sharedDefaultPalette(uint32_t type)
{
    static const WaPalette bilevel = buildDefaultPalette(WA_BILEVEL);
    static const WaPalette sixteen = buildDefaultPalette(WA_PAL16);
    static const WaPalette grey = buildDefaultPalette(WA_GREY);
    return type == WA_BILEVEL ? bilevel : type == WA_PAL16 ? sixteen : grey;
}

} // namespace

WaPalette WA::defaultPalette(uint32_t type) { return sharedDefaultPalette(type); }

WA WA::create(uint32_t type, int width, int height, const PALETTEENTRY* palette)
{
    WA img;
    if (!knownType(type) || width <= 0 || height <= 0) return img;
    const int64_t stride = bytesPerRowFor(type, width);
    if (stride < 0) return img;
    // Divides instead of multiplying so the check cannot overflow: with height 1000 a row may take
    // at most 2147483 bytes.
    if (stride > kMaxBytes / height) return img;
    const size_t bytes = size_t(stride) * size_t(height);
    // The trailing () zero-fills the buffer; nothrow turns an allocation failure into a null image
    // instead of an exception.
    uint8_t* raw = new (std::nothrow) uint8_t[bytes]();
    if (!raw) return img;
    img.mPixels.reset(raw);
    img.mType = type;
    img.mWidth = width;
    img.mHeight = height;
    img.mBytesPerRow = int(stride);
    img.mPalette = sharedDefaultPalette(type);
    if (palette) {
        for (int i = 0; i < 256; ++i) img.mPalette[i] = palette[i];
    }
    return img;
}

WA WA::createPlanar(uint32_t type, int width, int height, const uint8_t* planar768)
{
    if (!planar768) return create(type, width, height, nullptr);
    WaPalette pal{};
    for (int i = 0; i < 256; ++i)
        pal[i] = PALETTEENTRY{planar768[i], planar768[256 + i], planar768[512 + i], 0};
    return create(type, width, height, pal.data());
}

bool WA::GetInfo(WAINFO& info) const
{
    if (isNull()) return false;
    info.type = int32_t(mType);
    info.width = mWidth;
    info.height = mHeight;
    info.bytesPerRow = mBytesPerRow;
    info.resolution = mResolution;
    return true;
}

int WA::GetPaletteEntries(int first, int count, PALETTEENTRY* entries) const
{
    if (first < 0 || count <= 0 || first >= 256 || !entries) return 0;
    // Counts are clamped at entry 255: first 250, count 10 moves 6 entries and returns 6.
    const int n = std::min(count, 256 - first);
    for (int i = 0; i < n; ++i) entries[i] = mPalette[first + i];
    return n;
}

int WA::SetPaletteEntries(int first, int count, const PALETTEENTRY* entries)
{
    if (first < 0 || count <= 0 || first >= 256 || !entries) return 0;
    const int n = std::min(count, 256 - first);
    for (int i = 0; i < n; ++i) mPalette[first + i] = entries[i];
    return n;
}

bool WA::GetPixel(int x, int y, uint8_t& red, uint8_t& green, uint8_t& blue) const
{
    if (isNull() || x < 0 || y < 0 || x >= mWidth || y >= mHeight) return false;
    const uint8_t* r = row(y);
    switch (mType) {
    case WA_TRUECOLOR:
        blue = r[3 * x];
        green = r[3 * x + 1];
        red = r[3 * x + 2];
        return true;
    case WA_BILEVEL:
        // Sub-byte pixels are packed from the high bit: a bilevel pixel is bit 7 - x % 8 of byte x
        // / 8.
        red = (r[x >> 3] >> (7 - (x & 7))) & 1;
        break;
    case WA_PAL16:
        red = (x & 1) ? (r[x >> 1] & 0x0f) : (r[x >> 1] >> 4);
        break;
    default:
        red = r[x];
        break;
    }
    green = blue = red;
    return true;
}

bool WA::SetPixel(int x, int y, uint8_t red, uint8_t green, uint8_t blue)
{
    if (isNull() || x < 0 || y < 0 || x >= mWidth || y >= mHeight) return false;
    // Detaching before the write keeps other copies of this image unchanged; a failed copy leaves
    // everything as it was.
    if (!detach()) return false;
    uint8_t* r = mPixels.get() + rowOffset(y);
    switch (mType) {
    case WA_TRUECOLOR:
        r[3 * x] = blue;
        r[3 * x + 1] = green;
        r[3 * x + 2] = red;
        break;
    case WA_BILEVEL: {
        const uint8_t bit = uint8_t(0x80 >> (x & 7));
        r[x >> 3] = (red & 1) ? (r[x >> 3] | bit) : (r[x >> 3] & ~bit);
        break;
    }
    case WA_PAL16: {
        uint8_t& b = r[x >> 1];
        // Only the low 4 bits of red are kept; even x takes the high nibble.
        b = (x & 1) ? uint8_t((b & 0xf0) | (red & 0x0f)) : uint8_t((b & 0x0f) | (red << 4));
        break;
    }
    default:
        r[x] = red;
        break;
    }
    return true;
}

bool WA::Copy(WA& target, Point dstPt, const WA& src, Point srcPt, int width, int height)
{
    if (target.isNull() || src.isNull() || target.mType != src.mType) return false;
    // Clip the block to both images.
    Rect s = Rect{srcPt.x, srcPt.y, width, height}.intersected(src.rect());
    const int dx = dstPt.x - srcPt.x, dy = dstPt.y - srcPt.y;
    Rect d = s.translated(dx, dy).intersected(target.rect());
    if (d.isEmpty()) return true;
    // Example: source 100 wide, srcPt.x 90, width 20 clips to x 90..99; with dstPt.x -5 the target
    // keeps x 0..4, so the source shrinks back to x 95..99.
    s = d.translated(-dx, -dy);
    // Detaching a target that shares its buffer with a distinct src gives target its own copy, so
    // afterwards the two still share only when src is target itself.
    if (!target.detach()) return false;
    const int bpp = bitsPerPixel(src.mType);
    if (bpp >= 8) {
        const size_t bpx = size_t(bpp / 8);
        for (int j = 0; j < d.height; ++j) {
            // A block copy within one buffer may overlap: memmove is safe, and
            // rows are visited bottom-up or top-down so as not to overwrite
            // rows still to be read.
            const int jj = (dy > 0 && target.sharesPixelsWith(src)) ? d.height - 1 - j : j;
            std::memmove(target.mPixels.get() + target.rowOffset(d.y + jj) + d.x * bpx,
                         src.row(s.y + jj) + s.x * bpx, size_t(d.width) * bpx);
        }
        return true;
    }
    // Sub-byte types: pixel by pixel (rare: masks and imported bilevel scans).
    WA from = src; // shares; keeps the source readable if target is the same buffer
    if (target.sharesPixelsWith(src)) from.detach();
    for (int j = 0; j < d.height; ++j)
        for (int i = 0; i < d.width; ++i) {
            uint8_t r = 0, g = 0, b = 0;
            // Sub-byte values come back in red, and SetPixel stores red's low bits.
            from.GetPixel(s.x + i, s.y + j, r, g, b);
            target.SetPixel(d.x + i, d.y + j, r);
        }
    return true;
}

bool WA::detach()
{
    if (!mPixels || mPixels.use_count() == 1) return true;
    const size_t bytes = byteCount();
    uint8_t* raw = new (std::nothrow) uint8_t[bytes];
    if (!raw) return false;
    std::memcpy(raw, mPixels.get(), bytes);
    // Other WA values keep the old buffer; only this one switches to the copy.
    mPixels.reset(raw);
    return true;
}

bool WA::samePixels(const WA& other) const
{
    // Two null images compare equal; a null and a non-null one do not.
    if (isNull() || other.isNull()) return isNull() == other.isNull();
    if (mType != other.mType || mWidth != other.mWidth || mHeight != other.mHeight) return false;
    // Palettes are compared except for types 8 and 16.
    if (mType != WA_TRUECOLOR && mType != WA_GREY && mPalette != other.mPalette) return false;
    if (sharesPixelsWith(other)) return true;
    const size_t used = (size_t(mWidth) * size_t(bitsPerPixel(mType)) + 7) / 8;
    // Only the bits of real pixels count: bilevel width 10 uses 2 bytes with 2 bits in the last,
    // compared under mask 0xC0; row padding is skipped.
    const int tailBits = int((size_t(mWidth) * size_t(bitsPerPixel(mType))) % 8);
    for (int y = 0; y < mHeight; ++y) {
        const uint8_t* a = row(y);
        const uint8_t* b = other.row(y);
        const size_t full = tailBits ? used - 1 : used;
        if (std::memcmp(a, b, full) != 0) return false;
        if (tailBits) {
            const uint8_t mask = uint8_t(0xff << (8 - tailBits));
            if ((a[full] & mask) != (b[full] & mask)) return false;
        }
    }
    return true;
}

WAPIX::WAPIX(WA& image, int mode) : mImage(&image), mWritable(mode == 1)
{
    // If the copy fails, the accessor stays read-only: GetWritableRow returns null and SetPixel
    // false.
    if (mWritable && !image.detach()) mWritable = false;
}

uint8_t* WAPIX::GetWritableRow(int y)
{
    return mWritable ? mImage->rowWrite(y) : nullptr;
}

bool WAPIX::SetPixel(int x, int y, uint8_t red, uint8_t green, uint8_t blue)
{
    return mWritable && mImage->SetPixel(x, y, red, green, blue);
}

} // namespace pigmenta
