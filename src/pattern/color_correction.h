#pragma once
// Colour correction: every picture colour passes through hue, lightness and
// saturation (hexcone model) and back before colours are chosen or mapped to
// paints, with the lightness scaled by a percentage (the setting
// COLORCORRECTION/PERCENT, 100 by default; the round trip runs at 100 too).
//
// The arithmetic is fixed to the last bit: double precision, hue in degrees
// and each of hue, saturation and lightness carried as an integer (x 255,
// truncated) between the two conversions. A single rounding step done another
// way (float, a reordered expression, a rounded instead of a truncated value)
// moves some colours by one, and that changes which paints a photo gets.
// correctColor() is that arithmetic written out; ColorCorrection answers the
// same values for whole rows, remembering the colours it has seen.

#include "pattern/rgb.h"

#include <cstdint>
#include <vector>

namespace pigmenta {

// One colour, corrected. `percent` scales the lightness (integer division by
// 100, at most 255); any int is accepted (the product is taken in 64 bits),
// and channels are kept within 0 ... 255. Costs about a dozen divisions.
Rgb correctColor(Rgb color, int percent);

// The correction for one percentage, for every pixel of big pictures. A
// direct-mapped memo of 2^18 colours (1 MiB) answers repeated colours, which
// is most of a photo (a 12-megapixel photo holds a few hundred thousand
// distinct colours; about one pixel in 25 misses); a miss costs one
// correctColor(), some 50 ns. Results are exactly those of correctColor().
// Not thread-safe: give each thread its own.
class ColorCorrection {
public:
    explicit ColorCorrection(int percent);

    int percent() const { return mPercent; }

    Rgb correct(Rgb color)
    {
        const uint32_t key =
            (uint32_t(color.red) << 16) | (uint32_t(color.green) << 8) | color.blue;
        // An odd multiplier permutes the 24-bit colours: the top bits pick the
        // slot and the rest, kept as a tag, tell the colour apart from the
        // others of that slot.
        const uint32_t mixed = (key * kMix) & 0xffffffu;
        uint32_t& slot = mMemo[mixed >> kTagBits];
        const uint32_t tag = kFilled | ((mixed & kTagMask) << 24);
        if ((slot & 0xff000000u) != tag) {
            const Rgb c = correctColor(color, mPercent);
            slot = tag | (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | c.blue;
        }
        return Rgb{uint8_t(slot >> 16), uint8_t(slot >> 8), uint8_t(slot)};
    }

    // `width` pixels of 3 bytes in blue, green, red order from `bgr` to `out`;
    // the two may be the same row.
    void correctRow(const uint8_t* bgr, uint8_t* out, int width);

private:
    // Slot: bit 31 filled, bits 24-29 tag, bits 0-23 the corrected colour.
    static constexpr int kMemoBits = 18;
    static constexpr int kTagBits = 24 - kMemoBits;
    static constexpr uint32_t kTagMask = (1u << kTagBits) - 1;
    static constexpr uint32_t kFilled = 0x80000000u;
    static constexpr uint32_t kMix = 0x9E3779B1u;

    int mPercent;
    std::vector<uint32_t> mMemo;
};

} // namespace pigmenta
