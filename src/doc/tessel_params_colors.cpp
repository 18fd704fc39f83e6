// The record's palette builders: the paints the pattern library chooses
// (pattern/choose_colors.h) become the chosen colours.

#include "doc/tessel_params.h"

#include "palette/paint_brand.h"
#include "pattern/choose_colors.h"

namespace pigmenta {

namespace {

// Appends the paints at `positions` (brand positions) to the cleared chosen
// colours, each with its palette position as index, and re-anchors.
bool takePaints(CTesselParams& params, const CPaintBrand& brand, const std::vector<int>& positions)
{
    params.clearColors();
    params.setPaletteFixed(false);
    for (int pos : positions) {
        CFlossColor paint = *brand.paints[size_t(pos)];
        paint.paletteIndex = params.colorCount();
        params.appendColor(paint);
        params.setPaletteFixed(true);
    }
    params.reanchorCurrentColor(positions);
    return params.paletteFixed();
}

} // namespace

bool MatchToBrand(CTesselParams& params, std::vector<Rgb> colors, bool oklab)
{
    // Read before anything changes, so a missing brand leaves `params` as it
    // was; the one load serves the nearest-paint search and the look-up by
    // colour alike.
    const CPaintBrand brand = CPaintBrand::Load(params.brandFile());
    return takePaints(params, brand, nearestBrandPaints(brand, std::move(colors), oklab));
}

bool CTesselParams::ChooseColorsForPicture(int wanted, const WA& picture, int percent, bool oklab)
{
    return MatchToBrand(*this, dominantColors(wanted, picture, percent), oklab);
}

bool CTesselParams::ChooseColorsForBrand(int wanted)
{
    const CPaintBrand brand = CPaintBrand::Load(mBrandFile);
    return takePaints(*this, brand, brandPaintChoice(brand, wanted));
}

} // namespace pigmenta
