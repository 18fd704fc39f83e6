#pragma once
// PaintableParams: the options that make a pattern easier to paint, beyond
// the classic pattern: a smallest area and width a brush can fill (in
// millimetres on the printed sheet), a number in every area, paints chosen
// and matched by how colours look (OKLab), and numbers that follow the
// paints' catalogue numbers. Every option is off by default, and then
// patterns, settings and project files are exactly what they were without
// them.
//
// Settings (section "SETTINGS", written only when they differ from the
// defaults or were stored before): MINAREA and MINWIDTH in hundredths of a
// square millimetre / millimetre, LABELALL, LABELREPEAT (millimetres),
// MATCHOKLAB, CATALOGNUMBERS.
//
// Project files: an optional block after the origin file path, present only
// when an option is on: the string "PIGMENTA-PAINTABLE", an int32 count of
// the int32 values that follow, then the values in the order above. Readers
// that stop at the origin path never see it; this reader skips values it does
// not know, so later versions may append more.

#include "doc/settings.h"
#include "palette/archive.h"
#include "palette/floss_color.h"

#include <vector>

namespace pigmenta {

struct PaintableParams {
    static constexpr const char* kBlockTag = "PIGMENTA-PAINTABLE";
    // Values when the user switches an option on without choosing a figure.
    static constexpr double kDefaultMinAreaMm2 = 4.0;
    static constexpr double kDefaultMinWidthMm = 1.0;

    double minAreaMm2 = 0; // 0: areas of any size stay
    double minWidthMm = 0; // 0: areas of any width stay
    bool labelEveryArea = false;
    double labelRepeatMm =
        0; // with labelEveryArea: repeat the number this far apart in long areas; 0: once
    bool oklab = false; // choose and map paints by OKLab distance
    bool catalogueNumbers = false;

    bool isDefault() const { return *this == PaintableParams{}; }
    friend bool operator==(const PaintableParams&, const PaintableParams&) = default;

    void readSettings(const Settings& settings);
    void writeSettings(Settings& settings) const;

    // The project block (tag included). read() expects the tag already read.
    void write(ArchiveWriter& ar) const;
    void read(ArchiveReader& ar);
};

// Pattern pixels per millimetre on the printed sheet: `dpi` printer dots per
// inch, `dotsPerPixel` dots per pattern pixel.
double patternPixelsPerMm(int dpi, int dotsPerPixel);

// The number each paint shows on the pattern and its key, in palette order:
// with catalogue numbers on, the paint's catalogue number; for a paint
// without one (or with one above 9999, which no number stamp can show) its
// position in its brand file; failing both, its palette position + 1.
// Otherwise empty, meaning palette position + 1 for all.
std::vector<int> shownNumbers(const PaintableParams& options, const std::vector<CFlossColor>& colors);

} // namespace pigmenta
