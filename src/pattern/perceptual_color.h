#pragma once
// Colour distances as people see them: OKLab coordinates (for choosing and
// matching paints, where a plain Euclidean distance should follow perceived
// difference) and CIE L*a*b* with the CIEDE2000 difference (for reporting how
// far a paint is from the picture, in the units printers and paint makers use).
//
// Both start from sRGB with its transfer curve removed; L*a*b* uses the D65
// white point of sRGB.

#include "pattern/rgb.h"

#include <cstdint>
#include <vector>

namespace pigmenta {

struct Lab {
    double L = 0;
    double a = 0;
    double b = 0;
};

// OKLab: L in 0 ... 1 (black ... white).
Lab toOklab(Rgb c);
// CIE L*a*b*: L* in 0 ... 100.
Lab toCieLab(Rgb c);

// Euclidean distance of two OKLab colours (their ΔE in OKLab).
double distanceOklab(const Lab& x, const Lab& y);
// CIEDE2000 difference of two CIE L*a*b* colours.
double deltaE2000(const Lab& x, const Lab& y);
// CIE76 difference: Euclidean distance in CIE L*a*b*.
double deltaE76(const Lab& x, const Lab& y);

// Nearest entry of a palette in OKLab; of equally near entries the first.
// Cost: one conversion per call plus one distance per entry.
class NearestOklab {
public:
    explicit NearestOklab(const std::vector<Rgb>& palette);
    int find(Rgb c) const;
    int find(const Lab& lab) const;

private:
    std::vector<Lab> mPalette;
};

// NearestOklab behind a direct-mapped memo of 2^18 colours (1.25 MiB), for
// mapping whole pictures: most pixels of a photo repeat a colour seen
// before. Not thread-safe: one per thread.
class NearestOklabMemo {
public:
    explicit NearestOklabMemo(const NearestOklab& search);
    int find(Rgb c);

private:
    const NearestOklab& mSearch;
    std::vector<uint32_t> mKeys; // colour | 1 << 24 when filled
    std::vector<uint8_t> mValues;
};

} // namespace pigmenta
