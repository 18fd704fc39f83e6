#pragma once
// PatternGenerator: the road from the initial picture to the painting
// pattern ("Prepare"): size the pattern to the printed pages, choose the
// paints if none are fixed, simplify and resize the picture with the image
// tools, map every pixel to the nearest chosen paint, remove spots and draw
// the pattern. Any failure or cancel rolls the document back to the snapshot
// taken before it began.

#include "doc/pattern_pipeline.h"
#include "doc/settings.h"

#include <optional>
#include <utility>

namespace pigmenta {

class DocHost;
class CTesselParams;
class ToolSite;

// Pattern grid in printer dots: the default printer's page (when the settings
// ask for it and there is one) or the custom printer's paper and resolution,
// times the number of pages across and down.
struct GridSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const GridSize&, const GridSize&) = default;
};
GridSize PatternGridSize(const Settings& settings,
                         std::optional<std::pair<int, int>> defaultPrinterPage);

// The grid shrunk on one side to the picture's proportions: the size of the
// pattern Prepare makes of a picture of this size (at least 1 x 1).
GridSize FitPatternGrid(GridSize grid, int pictureWidth, int pictureHeight);

// Window sides of the smoothing and spot filters for a picture or pattern
// whose longer side is `longerSide` pixels (3 ... 15).
int smoothingWindow(int longerSide);
int spotWindow(int longerSide);

class PatternGenerator : public PatternPipeline {
public:
    // The site must hold the standard tools; settings give the page and the
    // colour correction. Both must outlive the generator.
    PatternGenerator(ToolSite& site, const Settings& settings);

    bool CreatePattern(CTessel20Doc& doc) override;
    bool RemoveSpots(CTessel20Doc& doc) override;
    bool RenderPattern(CTessel20Doc& doc, const Rect& rect, bool keepNumbers) override;
    bool ChooseColorsForPicture(CTesselParams& params, int count, const WA& picture) override;
    bool ChooseColorsForBrand(CTesselParams& params, int count) override;

    // Maps the converted picture inside `rect` to the nearest chosen colours
    // (after colour correction), writing the paints' colours back and their
    // positions into the index map; pixels outside become black, position 0.
    // Rows are shared between both cores; the result equals a one-thread run.
    bool MapToPalette(CTessel20Doc& doc, const Rect& rect);

    // Wall-clock milliseconds of each stage of the last CreatePattern, for
    // `--timings`: filter, resize, colours, mapping, spots, rendering.
    struct Timings {
        double colors = 0, filter = 0, resize = 0, mapping = 0, spots = 0, render = 0;
    };
    const Timings& timings() const { return mTimings; }

private:
    int colorCorrectionPercent() const;
    // After spot removal: areas below the paintable minimum take a neighbour's paint.
    void mergeUnpaintableAreas(CTessel20Doc& doc);
    bool fail(CTessel20Doc& doc, bool toPicture);

    ToolSite& mSite;
    const Settings& mSettings;
    // Paints chosen by how colours look: the project's option, taken at each
    // Prepare (and from the settings before the first).
    bool mOklabChoice = false;
    Timings mTimings;
};

} // namespace pigmenta
