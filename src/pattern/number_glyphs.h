#pragma once
// The number glyphs "1" ... "35" that the renderer writes into a numbered
// pattern. Each is a 16 x 16 image of 8-bit pixels stored bottom row first
// (like every image of the system), ink 10 on paper 255; a byte below 128
// counts as ink. The digits lie within stored rows 4 ... 10 and columns
// 4 ... 12, so stored rows 0 ... 3 (the first 64 bytes) are paper.
//
// The pixels come from resources/glyphs/numbers.txt, turned into a table when
// the core is built.

#include <cstdint>
#include <vector>

namespace pigmenta {

inline constexpr int kNumberGlyphCount = 35;
inline constexpr int kNumberGlyphSize = 16;
inline constexpr int kNumberGlyphBytes = kNumberGlyphSize * kNumberGlyphSize;
// Resource ids of the glyphs: kFirstNumberGlyphResource + k shows k + 1.
inline constexpr int kFirstNumberGlyphResource = 133;

// The glyph of number k + 1 (k = 0 ... 34): 256 bytes, stored row j at
// offset 16 * j. Null for any other k.
const uint8_t* NumberGlyph(int k);
// The glyph resource `id` (133 ... 167), or null when there is no such resource.
const uint8_t* LoadGlyphResource(int id);

// Any number 1 ... 9999 as a glyph 16 rows high: the shipped glyph for 1 ... 35,
// otherwise the 4-pixel digits of the two-digit glyphs set side by side with a
// one-pixel gap and centred, in a box 16 pixels wide (up to three digits) or
// 20 (four). Pixels as the glyphs': bottom row first, below 128 is ink.
// Empty for numbers outside 1 ... 9999.
struct NumberStamp {
    int width = 0;
    std::vector<uint8_t> pixels; // width x kNumberGlyphSize
    bool empty() const { return pixels.empty(); }
};
NumberStamp numberStamp(int number);

} // namespace pigmenta
