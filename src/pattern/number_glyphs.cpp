/*
 * Supplies the built-in number glyphs by index or by resource id, and builds a stamp for any
 * number 1 ... 9999. Numbers up to 35 copy their shipped glyph; larger ones take each digit's
 * columns from the glyphs "10" ... "19" and lay them side by side.
 */
#include "pattern/number_glyphs.h"

#include <string>

namespace pigmenta {

// Generated at build time from the glyph file.
extern const uint8_t kNumberGlyphPixels[kNumberGlyphCount][kNumberGlyphBytes];

const uint8_t* NumberGlyph(int k)
{
    return k >= 0 && k < kNumberGlyphCount ? kNumberGlyphPixels[k] : nullptr;
}

const uint8_t* LoadGlyphResource(int id)
{
    return NumberGlyph(id - kFirstNumberGlyphResource);
}

NumberStamp numberStamp(int number)
{
    NumberStamp stamp;
    // Out-of-range numbers return the default stamp: width 0 and no pixels, so empty() is true.
    if (number < 1 || number > 9999) return stamp;
    if (number <= kNumberGlyphCount) {
        const uint8_t* glyph = NumberGlyph(number - 1);
        stamp.width = kNumberGlyphSize;
        stamp.pixels.assign(glyph, glyph + kNumberGlyphBytes);
        return stamp;
    }
    // Digit d is the right-hand digit of the glyph "1d": columns 9 ... 12.
    constexpr int kDigitWidth = 4, kDigitColumn = 9;
    const std::string digits = std::to_string(number);
    // Each digit takes 4 columns and a gap, less the last gap: three digits need 14 columns and
    // fit in 16, while four need 19 and get a 20-wide box.
    const int inked = int(digits.size()) * (kDigitWidth + 1) - 1;
    stamp.width = inked <= kNumberGlyphSize ? kNumberGlyphSize : 20;
    stamp.pixels.assign(size_t(stamp.width) * kNumberGlyphSize, 255);
    // Centres the digits, for example two digits ink 9 columns, so they start at column (16 - 9) /
    // 2 = 3.
    int x = (stamp.width - inked) / 2;
    for (const char c : digits) {
        // Digit 0 reads index 9 (glyph "10") and digit 9 reads index 18 (glyph "19").
        const uint8_t* glyph = NumberGlyph(10 + (c - '0') - 1); // the glyph of 1d
        for (int row = 0; row < kNumberGlyphSize; ++row)
            for (int i = 0; i < kDigitWidth; ++i)
                stamp.pixels[size_t(row) * size_t(stamp.width) + size_t(x + i)] =
                    glyph[row * kNumberGlyphSize + kDigitColumn + i];
        x += kDigitWidth + 1;
    }
    return stamp;
}

} // namespace pigmenta
