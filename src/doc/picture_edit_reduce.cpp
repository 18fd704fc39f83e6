// Reduce Colors: choose a palette from the whole picture, then map every
// changed pixel of the selection scope to its nearest palette colour.

#include "doc/picture_edit.h"
#include "doc/selection_scope.h"
#include "pattern/color_quantizer.h"
#include "pattern/imaging/true_color.h"
#include "pattern/nearest_color.h"

#include <vector>

namespace pigmenta {

namespace {

// 4096 bins of the top four bits of blue, green and red.
constexpr int kPopularityBins = 4096;

int popularityBin(const uint8_t* bgr)
{
    return (bgr[0] >> 4) * 256 + (bgr[1] >> 4) * 16 + (bgr[2] >> 4);
}

// Below kQuantizerFrom colours: the `count` fullest bins, each taken once (the
// first in bin order among equal counts), as nibble x 16 per channel. Counts
// are 16-bit and stop at 65535, so on big pictures all well-filled bins tie
// and bin order decides: that is the rule, not an accident.
std::vector<Rgb> popularityPalette(const WA& picture, int count)
{
    std::vector<uint16_t> bins(kPopularityBins);
    for (int y = 0; y < picture.height(); ++y) {
        const uint8_t* px = picture.row(y);
        for (int x = 0; x < picture.width(); ++x, px += 3) {
            uint16_t& bin = bins[size_t(popularityBin(px))];
            if (bin != 0xffff) ++bin;
        }
    }
    std::vector<Rgb> colors;
    for (int n = 0; n < count; ++n) {
        int best = 0;
        for (int b = 1; b < kPopularityBins; ++b)
            if (bins[size_t(b)] > bins[size_t(best)]) best = b;
        bins[size_t(best)] = 0;
        colors.push_back(Rgb{uint8_t((best & 15) * 16), uint8_t(((best >> 4) & 15) * 16),
                             uint8_t((best >> 8) * 16)});
    }
    return colors;
}

std::vector<Rgb> quantizedPalette(const WA& picture, int count)
{
    ColorQuantizer quantizer;
    for (int y = 0; y < picture.height(); ++y)
        quantizer.addRow(picture.row(y), picture.width());
    return quantizer.palette(count);
}

} // namespace

std::vector<Rgb> reduceColorsPalette(const WA& picture, int count)
{
    if (count < kReduceColorsMin || count > kReduceColorsMax) return {};
    const WA src = toTrueColor(picture);
    if (src.isNull()) return {};
    return count < kQuantizerFrom ? popularityPalette(src, count) : quantizedPalette(src, count);
}

WA reduceColors(const WA& picture, const Fragment* selection, int count)
{
    const WA src = toTrueColor(picture);
    std::vector<Rgb> palette = reduceColorsPalette(src, count);
    if (palette.empty()) return WA();
    NearestColor nearest(std::move(palette));
    return changeInScope(src, selection, [&nearest](uint8_t* px) {
        const Rgb& c = nearest.color(nearest.find(px[2], px[1], px[0]));
        px[0] = c.blue;
        px[1] = c.green;
        px[2] = c.red;
    });
}

} // namespace pigmenta
