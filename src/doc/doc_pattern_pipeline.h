#pragma once
// DocPatternPipeline: the document's side of making a pattern ("Prepare"),
// around the pixel work of the pattern library (PatternGenerator and
// RenderPattern). It sizes the pattern to the printed pages, chooses the
// paints if none are fixed, hands the generator the document's images and
// options, keeps the stages and the windows up to date, and rolls the
// document back to the snapshot taken before it began when anything fails or
// the user cancels.

#include "doc/pattern_pipeline.h"
#include "doc/settings.h"
#include "pattern/pattern_generator.h"

#include <optional>
#include <utility>

namespace pigmenta {

class CTessel20Doc;
class CTesselParams;
class ToolSite;

// Pattern grid in printer dots: the default printer's page (when the settings
// ask for it and there is one) or the custom printer's paper and resolution,
// times the number of pages across and down.
GridSize PatternGridSize(const Settings& settings,
                         std::optional<std::pair<int, int>> defaultPrinterPage);

// Draws `rect` of the document's painting pattern (RenderPattern of
// pattern/render_pattern.h) with the document's pattern method, border
// colour, paints and number options, reporting to its host. False when the
// pattern images are missing or differ in size, when memory runs out, or when
// the user cancels through the host's progressStep; a cancel rolls the
// document back to its most recent project snapshot. Method 6 returns true at
// once, unchanged.
bool RenderPattern(CTessel20Doc& doc, const Rect& rect, bool keepNumbers);

class DocPatternPipeline : public PatternPipeline {
public:
    // The site must hold the standard tools; settings give the page and the
    // colour correction. Both must outlive the pipeline.
    DocPatternPipeline(ToolSite& site, const Settings& settings);

    bool CreatePattern(CTessel20Doc& doc) override;
    bool RemoveSpots(CTessel20Doc& doc) override;
    bool RenderPattern(CTessel20Doc& doc, const Rect& rect, bool keepNumbers) override;
    bool ChooseColorsForPicture(CTesselParams& params, int count, const WA& picture) override;
    bool ChooseColorsForBrand(CTesselParams& params, int count) override;

    // Maps the document's converted picture inside `rect` to the nearest
    // chosen colours (PatternGenerator::MapToPalette); on failure or cancel
    // rolls back to the snapshot and shows the initial picture.
    bool MapToPalette(CTessel20Doc& doc, const Rect& rect);

    // Wall-clock milliseconds of each stage of the last CreatePattern, for
    // `--timings`: filter, resize, colours, mapping, spots, rendering.
    struct Timings {
        double colors = 0, filter = 0, resize = 0, mapping = 0, spots = 0, render = 0;
    };
    const Timings& timings() const { return mTimings; }

private:
    int colorCorrectionPercent() const;
    // What the generator reads of the document: paints, correction, OKLab
    // (the paintable sizes are RemoveSpots' own).
    PatternParams patternParams(const CTessel20Doc& doc) const;
    bool fail(CTessel20Doc& doc, bool toPicture);

    PatternGenerator mGenerator;
    const Settings& mSettings;
    // Paints chosen by how colours look: the project's option, taken at each
    // Prepare (and from the settings before the first).
    bool mOklabChoice = false;
    Timings mTimings;
};

} // namespace pigmenta
