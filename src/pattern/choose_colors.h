#pragma once
// Choosing the paint colours of a pattern: the picture's dominant colours and
// the brand's paints that stand for them, or a choice from the brand alone.
// The answers are brand positions; the project's record takes the paints at
// those positions (doc/tessel_params_colors.cpp).

#include "pattern/imaging/wa.h"
#include "pattern/rgb.h"

#include <vector>

namespace pigmenta {

class CPaintBrand;

// The picture's dominant colours, colour-corrected at `percent` and reduced
// by a ColorOctree for `wanted` colours: at most `wanted`, least populous
// first. Rows go in the picture's own order (row 0, the bottom row, first);
// palette and 8-bit pictures go through their colours. A null picture has no
// colours. Throws TooFewColorsError when `wanted` < 2, std::bad_alloc when
// memory runs out.
std::vector<Rgb> dominantColors(int wanted, const WA& picture, int percent);

// Brand positions of the paints nearest to `colors` (sum of channel
// differences, the first paint in brand order winning ties; with `oklab` the
// paint that looks closest). The colours are taken darkest first (red + green
// + blue), only as many as the brand has paints; colours that land on the
// same paint give one entry.
std::vector<int> nearestBrandPaints(const CPaintBrand& brand, std::vector<Rgb> colors,
                                    bool oklab = false);

// Brand positions of `wanted` paints of the brand alone: all its paints when
// it has no more than `wanted`, otherwise one from each of `wanted` equal hue
// bands.
std::vector<int> brandPaintChoice(const CPaintBrand& brand, int wanted);

// A paint's place on the colour wheel for the brand's hue bands, in integers:
// hue 0 ... 1535 (six sectors of 256: red 0, green 512, blue 1024; 0 for
// greys), value 0 ... 255 (the largest channel) and saturation 0 ... 256.
struct PaintHue {
    int hue = 0;
    int value = 0;
    int saturation = 0;
    friend bool operator==(const PaintHue&, const PaintHue&) = default;
};
PaintHue paintHue(Rgb color);

} // namespace pigmenta
