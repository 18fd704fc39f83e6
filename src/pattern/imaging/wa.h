#pragma once
// WA: the raster of the system. Every picture, converted picture, index map,
// painting pattern and mask is a WA.
//
// Types: 1 bilevel (1 bit a pixel), 2 sixteen-colour palette (4 bits), 4 palette
// of 256 (8 bits), 8 one byte a pixel without palette (the system keeps palette
// positions in such images), 16 true colour (3 bytes a pixel: blue, green, red).
// Rows are padded to 4 bytes. Row 0 is the BOTTOM row of the picture: every
// caller counts rows upwards. In memory the rows are stored top-down (the
// top row first), so a Qt image can wrap bits() without copying.
//
// Ownership: a WA is a small value whose pixel buffer is shared between copies
// and copied on the first write (copy-on-write). Copying a WA costs nothing,
// so undo snapshots of unchanged images share one buffer. Writers must go
// through rowWrite()/bitsWrite()/WAPIX mode 1, which detach first. useCount()
// is the number of WA values sharing the buffer (the reference count).
// Detaching is not thread-safe: detach before handing rows to worker threads.
//
// Resolution: horizontal dots per inch in the low 16 bits, vertical in the high
// 16 bits. Palette: 256 entries on every image; the palette is part of the
// value (not shared), so changing it never copies pixels.

#include "pattern/imaging/geometry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace pigmenta {

enum WaType : uint32_t {
    WA_BILEVEL = 1,
    WA_PAL16 = 2,
    WA_PAL256 = 4,
    WA_GREY = 8,
    WA_TRUECOLOR = 16,
};

struct PALETTEENTRY {
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;
    friend bool operator==(const PALETTEENTRY&, const PALETTEENTRY&) = default;
};

struct WAINFO {
    int32_t type = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerRow = 0;
    uint32_t resolution = 0;
};

using WaPalette = std::array<PALETTEENTRY, 256>;

class WA {
public:
    // Largest pixel buffer a WA accepts; bigger requests return a null image.
    static constexpr int64_t kMaxBytes = int64_t(2) << 30;
    // 96 dpi both ways until a reader or tool sets the real value.
    static constexpr uint32_t kDefaultResolution = (96u << 16) | 96u;

    WA() = default; // the null image

    // New zero-filled image; a null image when the type is unknown, a size is
    // not positive, the byte count overflows or exceeds kMaxBytes, or memory
    // runs out. Without a palette the type's own palette is used (black/white,
    // the 16 standard colours, or a grey ramp).
    static WA create(uint32_t type, int width, int height, const PALETTEENTRY* palette = nullptr);
    // Same, with a planar palette of 768 bytes: 256 reds, 256 greens, 256 blues.
    static WA createPlanar(uint32_t type, int width, int height, const uint8_t* planar768);

    // Stored row length in bytes for a type and width (padded to 4), or -1
    // when the type is unknown or the length does not fit.
    static int64_t bytesPerRowFor(uint32_t type, int width);
    static int bitsPerPixel(uint32_t type);
    static WaPalette defaultPalette(uint32_t type);

    bool isNull() const { return !mPixels; }
    explicit operator bool() const { return !isNull(); }

    uint32_t type() const { return mType; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    int bytesPerRow() const { return mBytesPerRow; }
    size_t byteCount() const { return size_t(mBytesPerRow) * size_t(mHeight); }
    Rect rect() const { return Rect{0, 0, mWidth, mHeight}; }

    uint32_t resolution() const { return mResolution; }
    void setResolution(uint32_t res) { mResolution = res; }
    int xDpi() const { return int(mResolution & 0xffffu); }
    int yDpi() const { return int(mResolution >> 16); }

    bool GetInfo(WAINFO& info) const;
    // Returns the number of entries delivered.
    int GetPaletteEntries(int first, int count, PALETTEENTRY* entries) const;
    int SetPaletteEntries(int first, int count, const PALETTEENTRY* entries);
    const WaPalette& palette() const { return mPalette; }

    // Row y in image numbering (0 = bottom). Preconditions: !isNull(), 0 <= y < height.
    const uint8_t* row(int y) const { return mPixels.get() + rowOffset(y); }
    uint8_t* rowWrite(int y)
    {
        detach();
        return mPixels.get() + rowOffset(y);
    }
    // The whole buffer, top row first, bytesPerRow() apart.
    const uint8_t* bits() const { return mPixels.get(); }
    uint8_t* bitsWrite()
    {
        detach();
        return mPixels.get();
    }

    // Pixel access by value. For palette and 8-bit images the value is in red
    // (and returned in all three channels). False outside the image.
    bool GetPixel(int x, int y, uint8_t& red, uint8_t& green, uint8_t& blue) const;
    bool SetPixel(int x, int y, uint8_t red, uint8_t green = 0, uint8_t blue = 0);

    // Copies a width x height block from src at srcPt into target at dstPt.
    // Both images must have the same type; the block is clipped to both.
    static bool Copy(WA& target, Point dstPt, const WA& src, Point srcPt, int width, int height);

    long useCount() const { return mPixels.use_count(); }
    bool sharesPixelsWith(const WA& other) const
    {
        return mPixels && mPixels == other.mPixels;
    }
    // Makes the pixel buffer this image's own (copies it if shared). False only
    // when the copy cannot be allocated; the image is then unchanged.
    bool detach();
    // Pixel-for-pixel equality of type, size, palette and stored rows (padding
    // bytes ignored); resolution is not compared.
    bool samePixels(const WA& other) const;

    // Releases the pixels: the image becomes null.
    void reset() { *this = WA(); }

private:
    size_t rowOffset(int y) const { return size_t(mHeight - 1 - y) * size_t(mBytesPerRow); }

    std::shared_ptr<uint8_t[]> mPixels;
    uint32_t mType = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mBytesPerRow = 0;
    uint32_t mResolution = kDefaultResolution;
    WaPalette mPalette{};
};

// Row and pixel accessor. Mode 0 reads, mode 1 reads and writes (the image is
// detached once, on construction, so row pointers stay valid and may be used
// from several threads).
class WAPIX {
public:
    WAPIX(const WA& image) : mImage(const_cast<WA*>(&image)), mWritable(false) {}
    WAPIX(WA& image, int mode);

    bool isValid() const { return mImage && !mImage->isNull(); }
    const uint8_t* GetAccessToRow(int y) const { return mImage->row(y); }
    // Null in mode 0.
    uint8_t* GetWritableRow(int y);
    bool GetPixel(int x, int y, uint8_t& red, uint8_t& green, uint8_t& blue) const
    {
        return mImage->GetPixel(x, y, red, green, blue);
    }
    bool SetPixel(int x, int y, uint8_t red, uint8_t green = 0, uint8_t blue = 0);

private:
    WA* mImage;
    bool mWritable;
};

} // namespace pigmenta
