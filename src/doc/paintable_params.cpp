/*
 * Moves PaintableParams between the settings store, where millimetre values are kept as rounded
 * hundredths, and the project archive, as a tagged and counted list of int32 values. It also works
 * out the number each paint shows and how many pattern pixels print per millimetre.
 */
#include "doc/paintable_params.h"

#include "palette/brand_position.h"

#include <algorithm>
#include <cmath>

namespace pigmenta {

namespace {

constexpr const char* kSection = "SETTINGS";
constexpr int kValues = 6;

int hundredths(double v)
{
    // Rounds to the nearest hundredth, e.g. 1.234 mm is stored as 123.
    return int(std::lround(v * 100.0));
}

} // namespace

void PaintableParams::readSettings(const Settings& s)
{
    // A negative stored value counts as 0, which turns the option off.
    minAreaMm2 = std::max(0, s.getInt(kSection, "MINAREA", 0)) / 100.0;
    minWidthMm = std::max(0, s.getInt(kSection, "MINWIDTH", 0)) / 100.0;
    labelEveryArea = s.getInt(kSection, "LABELALL", 0) != 0;
    labelRepeatMm = std::max(0, s.getInt(kSection, "LABELREPEAT", 0));
    oklab = s.getInt(kSection, "MATCHOKLAB", 0) != 0;
    catalogueNumbers = s.getInt(kSection, "CATALOGNUMBERS", 0) != 0;
}

void PaintableParams::writeSettings(Settings& s) const
{
    // Users who never touch the options keep the settings they had.
    if (isDefault() && s.getInt(kSection, "MINAREA", -1) == -1 &&
        s.getInt(kSection, "LABELALL", -1) == -1)
        return;
    // Once either key exists, even an all-default struct is written, so options turned back off
    // overwrite the stored values.
    s.setInt(kSection, "MINAREA", hundredths(minAreaMm2));
    s.setInt(kSection, "MINWIDTH", hundredths(minWidthMm));
    s.setInt(kSection, "LABELALL", labelEveryArea ? 1 : 0);
    s.setInt(kSection, "LABELREPEAT", int(std::lround(labelRepeatMm)));
    s.setInt(kSection, "MATCHOKLAB", oklab ? 1 : 0);
    s.setInt(kSection, "CATALOGNUMBERS", catalogueNumbers ? 1 : 0);
}

void PaintableParams::write(ArchiveWriter& ar) const
{
    ar.writeString(kBlockTag);
    ar.writeInt32(kValues);
    ar.writeInt32(hundredths(minAreaMm2));
    ar.writeInt32(hundredths(minWidthMm));
    ar.writeInt32(labelEveryArea ? 1 : 0);
    ar.writeInt32(int(std::lround(labelRepeatMm)));
    ar.writeInt32(oklab ? 1 : 0);
    ar.writeInt32(catalogueNumbers ? 1 : 0);
}

void PaintableParams::read(ArchiveReader& ar)
{
    // Values past the first kValues are read and dropped, so the archive ends up after the whole
    // block; values the count leaves out stay 0.
    const int32_t count = ar.readCount(4);
    int32_t v[kValues] = {};
    for (int32_t i = 0; i < count; ++i) {
        const int32_t value = ar.readInt32();
        if (i < kValues) v[i] = value;
    }
    // Built in a temporary and assigned only after every value has been read.
    PaintableParams p;
    p.minAreaMm2 = std::max(0, v[0]) / 100.0;
    p.minWidthMm = std::max(0, v[1]) / 100.0;
    p.labelEveryArea = v[2] != 0;
    p.labelRepeatMm = std::max(0, v[3]);
    p.oklab = v[4] != 0;
    p.catalogueNumbers = v[5] != 0;
    *this = p;
}

std::vector<int> shownNumbers(const PaintableParams& options, const std::vector<CFlossColor>& colors)
{
    std::vector<int> numbers;
    if (!options.catalogueNumbers) return numbers;
    // Numbers the pattern can draw: 1 ... 9999.
    auto drawable = [](int n) { return n >= 1 && n <= 9999; };
    for (size_t i = 0; i < colors.size(); ++i) {
        int n = colors[i].catalogNumber;
        if (!drawable(n)) n = brandFilePosition(colors[i]);
        // Example: a paint with catalogue number 12000 falls back to its brand-file position. If
        // that is also outside 1 ... 9999, the third paint shows 3.
        numbers.push_back(drawable(n) ? n : int(i) + 1);
    }
    return numbers;
}

double patternPixelsPerMm(int dpi, int dotsPerPixel)
{
    // Dots per pixel below 1 count as 1. Example: 300 dpi at 2 dots per pixel gives 300 / 50.8,
    // about 5.9 pixels per mm.
    return double(dpi) / (25.4 * std::max(dotsPerPixel, 1));
}

} // namespace pigmenta
