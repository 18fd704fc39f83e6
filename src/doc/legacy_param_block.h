#pragma once
// The 1164-byte parameter block of legacy project files (those without the
// magic string). Offsets, little-endian:
//     0   int32 colour count (0 ... 256)
//     4   256 entries of red, green, blue, unused: the first count are the palette
//  1028   32 int32 catalogue numbers, -1 = none; only the first 32 colours have one
//  1156   int32 pattern method
//  1160   int32 dots per pattern pixel
// Such files are only read, never written.

#include "palette/archive.h"
#include "pattern/imaging/wa.h"

#include <array>
#include <cstdint>
#include <span>

namespace pigmenta {

struct LegacyParamBlock {
    static constexpr size_t kSize = 1164;
    static constexpr int kMaxColors = 256;
    static constexpr int kCatalogNumbers = 32;

    int32_t colorCount = 0;
    WaPalette colors{}; // peFlags holds the unused fourth byte
    std::array<int32_t, kCatalogNumbers> catalogNumbers{};
    int32_t tesselMethod = 0;
    int32_t dotsPerPatternPixel = 0;

    // Catalogue number of colour `i`, -1 for none (and for every colour from 32 on).
    int32_t catalogNumberOf(int i) const { return i < kCatalogNumbers ? catalogNumbers[i] : -1; }

    // Throws ArchiveError(BadFormat) unless `bytes` is exactly kSize long, the
    // count lies in 0 ... 256 and the dots per pattern pixel is positive (it is
    // a divisor later on).
    static LegacyParamBlock parse(std::span<const uint8_t> bytes);
    // Reads kSize bytes from `ar` and parses them.
    static LegacyParamBlock read(ArchiveReader& ar);
};

} // namespace pigmenta
