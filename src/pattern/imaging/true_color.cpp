/*
 * Widens a picture to 24-bit blue, green, red: toTrueColor allocates the result, keeps the
 * resolution and dispatches on the source type to widenRows. widenRows walks both images row by
 * row in the same numbering and writes three bytes per pixel, either the grey byte three times or
 * the palette colour the pixel selects.
 */
#include "pattern/imaging/true_color.h"

namespace pigmenta {

namespace {

// Palette position of pixel x in a row of a palette image.
template <uint32_t Type>
inline int palettePosition(const uint8_t* row, int x)
{
    // Bilevel pixels are packed eight to a byte, leftmost in the high bit: x = 10 reads byte 1,
    // bit 5; 16-colour pixels put even x in the high nibble.
    if constexpr (Type == WA_BILEVEL) return (row[x >> 3] >> (7 - (x & 7))) & 1;
    else if constexpr (Type == WA_PAL16) return (x & 1) ? (row[x >> 1] & 0x0f) : (row[x >> 1] >> 4);
    else return row[x];
}

template <uint32_t Type>
void widenRows(const WA& src, WA& dst)
{
    const WaPalette& pal = src.palette();
    for (int y = 0; y < src.height(); ++y) {
        const uint8_t* in = src.row(y);
        uint8_t* out = dst.rowWrite(y);
        for (int x = 0; x < src.width(); ++x, out += 3) {
            if constexpr (Type == WA_GREY) {
                out[0] = out[1] = out[2] = in[x];
            } else {
                const PALETTEENTRY& e = pal[size_t(palettePosition<Type>(in, x))];
                out[0] = e.peBlue;
                out[1] = e.peGreen;
                out[2] = e.peRed;
            }
        }
    }
}

} // namespace

WA toTrueColor(const WA& picture)
{
    if (picture.isNull() || picture.type() == WA_TRUECOLOR) return picture;
    WA out = WA::create(WA_TRUECOLOR, picture.width(), picture.height());
    if (out.isNull()) return out;
    out.setResolution(picture.resolution());
    switch (picture.type()) {
    case WA_BILEVEL: widenRows<WA_BILEVEL>(picture, out); break;
    case WA_PAL16: widenRows<WA_PAL16>(picture, out); break;
    case WA_PAL256: widenRows<WA_PAL256>(picture, out); break;
    default: widenRows<WA_GREY>(picture, out); break;
    }
    return out;
}

} // namespace pigmenta
