#include "pattern/color_correction.h"

#include <algorithm>
#include <array>

namespace pigmenta {

namespace {

// i / 255.0 for every byte: the very quotients the conversions divide out,
// looked up instead (a division costs more than the rest of a channel).
constexpr std::array<double, 256> kUnit = [] {
    std::array<double, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[size_t(i)] = i / 255.0;
    return t;
}();

// Hue (degrees), lightness and saturation, each x 255 and truncated.
struct Hls {
    int hue;
    int lightness;
    int saturation;
};

// Hexcone model on channels in 0 ... 1. Grey has hue 0 and saturation 0.
Hls toHls(Rgb c)
{
    const double r = kUnit[c.red], g = kUnit[c.green], b = kUnit[c.blue];
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    const double l = (max + min) / 2;
    double h = 0, s = 0;
    if (max != min) {
        const double d = max - min;
        s = l <= 0.5 ? d / (max + min) : d / (2 - max - min);
        const double rc = (max - r) / d, gc = (max - g) / d, bc = (max - b) / d;
        if (r == max)
            h = bc - gc;
        else if (g == max)
            h = 2 + rc - bc;
        else
            h = 4 + gc - rc;
        h *= 60;
        if (h < 0) h += 360;
    }
    return {int(h * 255), int(l * 255), int(s * 255)};
}

// One channel of the back conversion; `hue` in degrees, possibly one turn out.
double hueValue(double n1, double n2, double hue)
{
    if (hue > 360)
        hue -= 360;
    else if (hue < 0)
        hue += 360;
    if (hue < 60) return n1 + (n2 - n1) * hue / 60;
    if (hue < 180) return n2;
    if (hue < 240) return n1 + (n2 - n1) * (240 - hue) / 60;
    return n1;
}

// x 255, truncated toward zero, kept within 0 ... 255 (compared in double so
// that a far-out value never reaches an int conversion).
uint8_t toByte(double v)
{
    v *= 255;
    if (v <= 0) return 0;
    if (v >= 255) return 255;
    return uint8_t(int(v));
}

} // namespace

Rgb correctColor(Rgb color, int percent)
{
    const Hls hls = toHls(color);
    const int64_t scaled = std::min<int64_t>(int64_t(hls.lightness) * percent / 100, 255);

    const double h = hls.hue / 255.0, s = kUnit[size_t(hls.saturation)];
    const double l = scaled >= 0 ? kUnit[size_t(scaled)] : double(scaled) / 255.0;
    if (hls.saturation == 0) {
        const uint8_t v = toByte(l);
        return {v, v, v};
    }
    const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    const double m1 = 2 * l - m2;
    return {toByte(hueValue(m1, m2, h + 120)), toByte(hueValue(m1, m2, h)),
            toByte(hueValue(m1, m2, h - 120))};
}

ColorCorrection::ColorCorrection(int percent) : mPercent(percent), mMemo(size_t(1) << kMemoBits, 0u)
{
}

void ColorCorrection::correctRow(const uint8_t* bgr, uint8_t* out, int width)
{
    // Neighbouring pixels of a photo often agree: reuse the last answer
    // before hashing.
    Rgb last{}, lastOut = correct(last);
    for (int x = 0; x < width; ++x, bgr += 3, out += 3) {
        const Rgb c{bgr[2], bgr[1], bgr[0]};
        if (!(c == last)) {
            last = c;
            lastOut = correct(c);
        }
        out[0] = lastOut.blue;
        out[1] = lastOut.green;
        out[2] = lastOut.red;
    }
}

} // namespace pigmenta
