#pragma once
// How a pattern uses its paints: per palette position the pixels and areas
// it covers and how far the picture's pixels under it are from the paint
// (CIEDE2000), so a user sees where a brand cannot reach the photo.

#include "pattern/imaging/wa.h"
#include "pattern/rgb.h"

#include <cstdint>
#include <vector>

namespace pigmenta {

struct PaintUse {
    int64_t pixels = 0;
    int areas = 0;
    int64_t smallestArea = 0; // pixels of its smallest area
    double meanDeltaE = 0;    // over the pixels; 0 without a picture
    double maxDeltaE = 0;
    double meanDeltaE76 = 0; // CIE76 (plain Lab distance), for comparison with older figures
};

// `picture`: true colour at the index map's size (the picture the pattern was
// made from, scaled), or null to skip the colour differences. Positions
// beyond `paints` are counted but have no colour difference.
// Cost: one labelling pass, and one CIEDE2000 and CIE76 per distinct
// (colour, paint) pair of the picture (memoised).
std::vector<PaintUse> paintReport(const WA& indexMap, const WA& picture,
                                  const std::vector<Rgb>& paints);

} // namespace pigmenta
