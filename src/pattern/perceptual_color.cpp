/*
 * Converts 8-bit sRGB colours to OKLab and to CIELAB (D65), measures their differences by
 * Euclidean distance or CIEDE2000, and finds the nearest paint by OKLab. Both conversions share
 * one lazily built table of linear values per channel value. NearestOklab converts its palette
 * once, at construction. NearestOklabMemo puts a hashed cache of single results in front of a
 * NearestOklab, so a repeated colour skips both the conversion and the palette scan.
 */
#include "pattern/perceptual_color.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace pigmenta {

namespace {

// sRGB transfer curve removed, per 8-bit value.
const std::array<double, 256>& linearTable()
{
    // Built once, on first use, as a function-local static. The curve is linear below 0.04045:
    // value 10 gives 10 / 255 / 12.92 ≈ 0.0030.
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double v = i / 255.0;
            t[size_t(i)] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table;
}

double cieF(double t)
{
    constexpr double e = 216.0 / 24389.0, k = 24389.0 / 27.0;
    // Below the CIE epsilon, a straight line replaces the cube root's steep start near zero. At t
    // = 1 the result is 1.
    return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
}

double degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}
double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

Lab toOklab(Rgb c)
{
    const auto& lin = linearTable();
    // Channels are linearised through the table first, because both matrices act on linear light.
    const double r = lin[c.red], g = lin[c.green], b = lin[c.blue];
    // Each linear mix is compressed by a cube root before the final matrix. White gives L ≈ 1 and
    // a ≈ b ≈ 0.
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return Lab{0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
               1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
               0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

Lab toCieLab(Rgb c)
{
    const auto& lin = linearTable();
    const double r = lin[c.red], g = lin[c.green], b = lin[c.blue];
    // XYZ relative to the D65 white (0.95047, 1, 1.08883).
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    // The white-point division above makes white give x = y = z = 1, hence L = 100 and a = b = 0.
    const double fx = cieF(x), fy = cieF(y), fz = cieF(z);
    return Lab{116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double distanceOklab(const Lab& x, const Lab& y)
{
    return std::sqrt((x.L - y.L) * (x.L - y.L) + (x.a - y.a) * (x.a - y.a) +
                     (x.b - y.b) * (x.b - y.b));
}

double deltaE76(const Lab& x, const Lab& y)
{
    // CIE 1976 ΔE is the same Euclidean distance, applied to CIELAB values.
    return distanceOklab(x, y);
}

// CIEDE2000 with kL = kC = kH = 1.
double deltaE2000(const Lab& x, const Lab& y)
{
    const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
    const double cMean = (c1 + c2) / 2.0;
    const double c7 = std::pow(cMean, 7.0);
    // g stretches the a axis when the mean chroma is low: at cMean = 0 it is 0.5, and it falls
    // toward 0 once the chroma passes 25.
    const double g = 0.5 * (1.0 - std::sqrt(c7 / (c7 + std::pow(25.0, 7.0))));
    const double a1 = (1.0 + g) * x.a, a2 = (1.0 + g) * y.a;
    const double cp1 = std::hypot(a1, x.b), cp2 = std::hypot(a2, y.b);
    const auto hue = [](double b, double a) {
        // An achromatic colour gets hue 0 in place of atan2's meaningless direction.
        if (a == 0 && b == 0) return 0.0;
        const double h = degrees(std::atan2(b, a));
        return h < 0 ? h + 360.0 : h;
    };
    const double hp1 = hue(x.b, a1), hp2 = hue(y.b, a2);

    const double dL = y.L - x.L;
    const double dC = cp2 - cp1;
    double dh = 0;
    // If either chroma is zero, the hue difference stays 0. Otherwise it is wrapped into [-180,
    // 180], so 10 - 350 = -340 becomes 20.
    if (cp1 * cp2 != 0) {
        dh = hp2 - hp1;
        if (dh > 180.0)
            dh -= 360.0;
        else if (dh < -180.0)
            dh += 360.0;
    }
    const double dH = 2.0 * std::sqrt(cp1 * cp2) * std::sin(radians(dh / 2.0));

    const double lMean = (x.L + y.L) / 2.0;
    const double cpMean = (cp1 + cp2) / 2.0;
    double hMean = hp1 + hp2;
    // The mean hue goes the short way round. Hues 350 and 10 differ by 340 and sum to 360, which
    // is not below 360, so hMean = 0. With a zero chroma the sum stays as it is, which equals the
    // other hue.
    if (cp1 * cp2 != 0) {
        if (std::abs(hp1 - hp2) <= 180.0)
            hMean /= 2.0;
        else
            hMean = hMean < 360.0 ? (hMean + 360.0) / 2.0 : (hMean - 360.0) / 2.0;
    }
    const double t =
        1.0 - 0.17 * std::cos(radians(hMean - 30.0)) + 0.24 * std::cos(radians(2.0 * hMean)) +
        0.32 * std::cos(radians(3.0 * hMean + 6.0)) - 0.20 * std::cos(radians(4.0 * hMean - 63.0));
    const double dTheta = 30.0 * std::exp(-((hMean - 275.0) / 25.0) * ((hMean - 275.0) / 25.0));
    const double cp7 = std::pow(cpMean, 7.0);
    const double rc = 2.0 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7.0)));
    const double l50 = (lMean - 50.0) * (lMean - 50.0);
    const double sl = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double sc = 1.0 + 0.045 * cpMean;
    const double sh = 1.0 + 0.015 * cpMean * t;
    // The rotation term couples the chroma and hue differences, mostly near hue 275, where dTheta
    // peaks at 30 degrees.
    const double rt = -std::sin(radians(2.0 * dTheta)) * rc;
    const double tl = dL / sl, tc = dC / sc, th = dH / sh;
    return std::sqrt(tl * tl + tc * tc + th * th + rt * tc * th);
}

NearestOklab::NearestOklab(const std::vector<Rgb>& palette)
{
    mPalette.reserve(palette.size());
    for (const Rgb& c : palette)
        mPalette.push_back(toOklab(c));
}

int NearestOklab::find(Rgb c) const
{
    return find(toOklab(c));
}

NearestOklabMemo::NearestOklabMemo(const NearestOklab& search)
    : mSearch(search), mKeys(size_t(1) << 18, 0), mValues(size_t(1) << 18, 0)
{
}

int NearestOklabMemo::find(Rgb c)
{
    const uint32_t colour = (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | uint32_t(c.blue);
    // The 32-bit product wraps, and its top 18 bits pick one of the 2^18 slots. Colours that share
    // a slot overwrite each other, which costs only a repeated search.
    const size_t slot = (colour * 2654435761u) >> 14; // 18 bits of a multiplicative hash
    // Bit 24 marks a filled slot, so the zero-initialised keys match no colour, black included.
    const uint32_t key = colour | (1u << 24);
    if (mKeys[slot] == key) return mValues[slot];
    const int found = mSearch.find(c);
    mKeys[slot] = key;
    // The value is stored as a byte, which holds positions only up to 255.
    mValues[slot] = uint8_t(found);
    return found;
}

int NearestOklab::find(const Lab& lab) const
{
    int best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < mPalette.size(); ++i) {
        const Lab& p = mPalette[i];
        // The squared distance is enough for ranking. The strict < keeps the lowest index on a
        // tie, and an empty palette returns 0.
        const double d = (p.L - lab.L) * (p.L - lab.L) + (p.a - lab.a) * (p.a - lab.a) +
                         (p.b - lab.b) * (p.b - lab.b);
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

} // namespace pigmenta
