// Tone operations: every one is a lookup table per channel applied in the
// selection scope.

#include "doc/picture_edit.h"
#include "doc/selection_scope.h"
#include "pattern/imaging/true_color.h"

#include <algorithm>
#include <cassert>

namespace pigmenta {

namespace {

constexpr int kLighterStep = 15;

ToneCurve shiftCurve(int delta)
{
    ToneCurve t;
    for (int i = 0; i < 256; ++i)
        t[size_t(i)] = uint8_t(std::clamp(i + delta, 0, 255));
    return t;
}

// Outputs of a preset at the inputs 0, 64, 128, 192 and 256.
using CurvePoints = std::array<int, 5>;

// Presets in list order after "Auto".
constexpr std::array<CurvePoints, kSmartTuneMethodCount - 1> kPresets = {{
    {0, 72, 140, 196, 255},   // Light Shadow
    {0, 49, 99, 161, 255},    // Inside Flash
    {15, 77, 145, 212, 257},  // Inside Room
    {21, 94, 162, 214, 272},  // Heavy Shadow
    {5, 54, 116, 191, 272},   // Daylight Bright
    {5, 42, 99, 176, 272},    // Faded
    {22, 103, 180, 241, 300}, // Daylight Cloudly
}};

// Integer interpolation over four segments of 64 entries; C++ division
// truncates toward zero, which the curves' values rely on.
ToneCurve presetCurve(const CurvePoints& p)
{
    ToneCurve t;
    for (int i = 0; i < 256; ++i) {
        const int seg = i / 64, start = seg * 64;
        const int p0 = p[size_t(seg)], p1 = p[size_t(seg) + 1];
        const int v = p1 + ((p0 - p1) * 64 + (i - start) * (p1 - p0)) / 64;
        t[size_t(i)] = uint8_t(std::clamp(v, 0, 255));
    }
    return t;
}

// Stretch by the byte range of the whole 24-bit picture (padding excluded):
// entry i = (i - min) * 255 / (max - min), clamped; a single-valued picture
// counts as 0 ... 255, which leaves it unchanged. The minimum is subtracted:
// without it a picture spanning 50 ... 100 would map everything to white.
ToneCurve autoCurve(const WA& picture)
{
    int lo = 255, hi = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const uint8_t* row = picture.row(y);
        const auto [mn, mx] = std::minmax_element(row, row + 3 * size_t(picture.width()));
        lo = std::min(lo, int(*mn));
        hi = std::max(hi, int(*mx));
    }
    if (lo >= hi) { // also an empty picture
        lo = 0;
        hi = 255;
    }
    ToneCurve t;
    for (int i = 0; i < 256; ++i)
        t[size_t(i)] = uint8_t(std::clamp((i - lo) * 255 / (hi - lo), 0, 255));
    return t;
}

} // namespace

WA applyColorTables(const WA& picture, const Fragment* selection, const ColorTables& tables)
{
    return changeInScope(picture, selection, [&tables](uint8_t* px) {
        px[0] = tables.blue[px[0]];
        px[1] = tables.green[px[1]];
        px[2] = tables.red[px[2]];
    });
}

WA makeLighter(const WA& picture, const Fragment* selection)
{
    return applyColorTables(picture, selection, ColorTables::uniform(shiftCurve(kLighterStep)));
}

WA makeDarker(const WA& picture, const Fragment* selection)
{
    return applyColorTables(picture, selection, ColorTables::uniform(shiftCurve(-kLighterStep)));
}

ToneCurve contrastCurve(int k)
{
    const double d = 0.8 * k;
    ToneCurve t;
    for (int i = 0; i < 256; ++i) {
        const double c = i * 0.00392156862745098 - 0.5;
        const double e = (2 * d + 1) * c * 255;
        const double f = c > 0 ? e / (c + d) * 0.5 + 127 : e / (d - c) * 0.5 + 127;
        t[size_t(i)] = uint8_t(std::clamp(f, 0.0, 255.0)); // conversion truncates toward zero
    }
    return t;
}

WA changeContrast(const WA& picture, const Fragment* selection, int k)
{
    return applyColorTables(picture, selection, ColorTables::uniform(contrastCurve(k)));
}

const std::array<SmartTuneMethod, kSmartTuneMethodCount>& smartTuneMethods()
{
    static constexpr std::array<SmartTuneMethod, kSmartTuneMethodCount> kMethods = {{
        {61588, "Auto"},
        {61581, "Light Shadow"},
        {61582, "Inside Flash"},
        {61583, "Inside Room"},
        {61584, "Heavy Shadow"},
        {61585, "Daylight Bright"},
        {61586, "Faded"},
        {61587, "Daylight Cloudly"},
    }};
    return kMethods;
}

std::array<ToneCurve, kSmartTuneMethodCount> smartTuneCurves(const WA& picture)
{
    std::array<ToneCurve, kSmartTuneMethodCount> curves;
    curves[0] = autoCurve(toTrueColor(picture));
    for (size_t i = 0; i < kPresets.size(); ++i)
        curves[i + 1] = presetCurve(kPresets[i]);
    return curves;
}

WA smartTune(const WA& picture, const Fragment* selection, const ToneCurve& curve)
{
    return applyColorTables(picture, selection, ColorTables::uniform(curve));
}

ToneCurve posterizeCurve(int levels)
{
    assert(levels >= 1 && levels <= 256);
    const int step = 256 / std::clamp(levels, 1, 256);
    ToneCurve t;
    for (int k = 0; k < 256; ++k)
        t[size_t(k)] = uint8_t(std::min(step * ((k + 1) / step), 255));
    return t;
}

ColorTables posterizeTables(int redLevels, int greenLevels, int blueLevels)
{
    return ColorTables{posterizeCurve(redLevels), posterizeCurve(greenLevels),
                       posterizeCurve(blueLevels)};
}

WA posterize(const WA& picture, const Fragment* selection, int redLevels, int greenLevels,
             int blueLevels)
{
    return applyColorTables(picture, selection,
                            posterizeTables(redLevels, greenLevels, blueLevels));
}

} // namespace pigmenta
