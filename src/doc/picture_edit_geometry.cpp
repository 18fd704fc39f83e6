// Flips, quarter turns and the crop: pixels move, none change.

#include "doc/picture_edit.h"
#include "pattern/imaging/true_color.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pigmenta {

namespace {

// A zeroed 24-bit picture of the given size with the source's resolution.
WA newPicture(int width, int height, uint32_t resolution)
{
    WA out = WA::create(WA_TRUECOLOR, width, height);
    if (!out.isNull()) out.setResolution(resolution);
    return out;
}

// Resolution with the horizontal and vertical halves exchanged.
uint32_t swappedResolution(uint32_t res)
{
    return (res >> 16) | (res << 16);
}

void copyReversed(const uint8_t* src, uint8_t* dst, int width)
{
    const uint8_t* s = src + 3 * (width - 1);
    for (int x = 0; x < width; ++x, s -= 3, dst += 3) {
        dst[0] = s[0];
        dst[1] = s[1];
        dst[2] = s[2];
    }
}

// Row r of the result comes from row (mirrorRows ? height-1-r : r) of the
// picture, with its pixel order reversed when mirrorColumns is set.
WA flip(const WA& picture, bool mirrorRows, bool mirrorColumns)
{
    const WA src = toTrueColor(picture);
    if (src.isNull()) return WA();
    const int w = src.width(), h = src.height();
    WA out = newPicture(w, h, src.resolution());
    if (out.isNull()) return out;
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = src.row(mirrorRows ? h - 1 - y : y);
        uint8_t* dst = out.rowWrite(y);
        if (mirrorColumns) copyReversed(in, dst, w);
        else std::memcpy(dst, in, size_t(w) * 3);
    }
    return out;
}

// Quarter turn. As the picture is seen (y from the top, W x H picture):
// clockwise, result (x, y) = picture (y, H-1-x); anticlockwise, result (x, y)
// = picture (W-1-y, x). In image rows (0 = bottom), result row r, column x
// reads: clockwise picture row x, column W-1-r; anticlockwise picture row
// H-1-x, column r.
// Result rows are filled in bands so that each source row is read in short
// runs instead of one pixel every row: far fewer cache misses on big pictures.
WA quarterTurn(const WA& picture, bool clockwise)
{
    const WA src = toTrueColor(picture);
    if (src.isNull()) return WA();
    const int w = src.width(), h = src.height();
    WA out = newPicture(h, w, swappedResolution(src.resolution()));
    if (out.isNull()) return out;
    constexpr int kBand = 16;
    std::vector<uint8_t*> dstRows(static_cast<size_t>(w));
    for (int r = 0; r < w; ++r)
        dstRows[size_t(r)] = out.rowWrite(r);
    for (int r0 = 0; r0 < w; r0 += kBand) {
        const int band = std::min(kBand, w - r0);
        for (int x = 0; x < h; ++x) {
            const uint8_t* in = src.row(clockwise ? x : h - 1 - x);
            for (int k = 0; k < band; ++k) {
                const int r = r0 + k;
                const uint8_t* s = in + 3 * (clockwise ? w - 1 - r : r);
                uint8_t* d = dstRows[size_t(r)] + 3 * x;
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            }
        }
    }
    return out;
}

} // namespace

WA flipHorizontal(const WA& picture)
{
    return flip(picture, false, true);
}

WA flipVertical(const WA& picture)
{
    return flip(picture, true, false);
}

WA flipBoth(const WA& picture)
{
    return flip(picture, true, true);
}

WA rotateRight90(const WA& picture)
{
    return quarterTurn(picture, true);
}

WA rotateLeft90(const WA& picture)
{
    return quarterTurn(picture, false);
}

// --- Crop --------------------------------------------------------------------------

bool cropNeedsBackground(const Fragment* selection)
{
    return selection && GetFragmentType(selection) != FRG_RECT;
}

Rect cropRect(const WA& picture, const Fragment* selection)
{
    if (!selection || picture.isNull()) return Rect{};
    if (IsFrgInverted(selection)) return picture.rect();
    return GetFragmentBoundRect(selection).intersected(picture.rect());
}

WA cropToSelection(const WA& picture, const Fragment* selection, Rgb background)
{
    const Rect area = cropRect(picture, selection);
    if (area.isEmpty()) return WA();
    const WA src = toTrueColor(picture);
    if (src.isNull()) return WA();
    // The mask carries the inversion: for an inverted selection it is set
    // outside the shape, which is what the crop keeps.
    const FragmentPtr mask = CreateMaskIndirect(selection, area);
    const WA* maskImage = GetMaskWA(mask.get());
    WA out = newPicture(area.width, area.height, src.resolution());
    if (!maskImage || out.isNull()) return WA();
    for (int j = 0; j < area.height; ++j) {
        const uint8_t* in = src.row(area.y + j) + 3 * area.x;
        const uint8_t* m = maskImage->row(j);
        uint8_t* d = out.rowWrite(j);
        for (int i = 0; i < area.width; ++i, in += 3, d += 3) {
            if (m[i]) {
                d[0] = in[0];
                d[1] = in[1];
                d[2] = in[2];
            } else {
                d[0] = background.blue;
                d[1] = background.green;
                d[2] = background.red;
            }
        }
    }
    return out;
}

Point cropSelectionOrigin(const Fragment* selection)
{
    const Point origin = GetFragmentOriginPoint(selection);
    if (IsFrgInverted(selection)) return origin;
    // The crop rectangle starts at max(origin, 0): the selection moves by
    // minus that corner.
    return Point{std::min(origin.x, 0), std::min(origin.y, 0)};
}

} // namespace pigmenta
