#pragma once
// PatternGenerator: the pixel work of the road from a picture to the painting
// pattern ("Prepare"): smooth and resize the picture with the image tools, map
// every pixel to the nearest chosen paint, remove spots and merge areas too
// small to paint. Each step works on images and PatternParams alone and
// reports to a ProgressSink; drawing the pattern is RenderPattern
// (render_pattern.h). The document's side of Prepare (the grid from the
// printer settings, choosing the paints, snapshots and rollback, stages) is
// DocPatternPipeline (doc/doc_pattern_pipeline.h).

#include "pattern/imaging/geometry.h"
#include "pattern/imaging/wa.h"
#include "pattern/paintable_areas.h"
#include "pattern/rgb.h"

#include <vector>

namespace pigmenta {

class ProgressSink;
class ToolSite;

// Pattern grid in pattern pixels (or printer dots).
struct GridSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const GridSize&, const GridSize&) = default;
};

// The grid shrunk on one side to the picture's proportions: the size of the
// pattern Prepare makes of a picture of this size (at least 1 x 1).
GridSize FitPatternGrid(GridSize grid, int pictureWidth, int pictureHeight);

// Window sides of the smoothing and spot filters for a picture or pattern
// whose longer side is `longerSide` pixels (3 ... 15).
int smoothingWindow(int longerSide);
int spotWindow(int longerSide);

// What the generator reads besides the images.
struct PatternParams {
    std::vector<Rgb> paints; // the chosen paints' colours, in palette order
    int colorCorrectionPercent = 100;
    bool oklab = false;          // map by how colours look (OKLab), not by RGB distance
    PaintableOptions paintable;  // in pattern pixels; zero: no area merges
};

class PatternGenerator {
public:
    // The site must hold the standard tools and outlive the generator.
    explicit PatternGenerator(ToolSite& site);

    // The smoothing filter over a true-colour picture, in place, its window
    // from the picture's longer side. False when the tool fails.
    bool Smooth(WA& picture);

    // Replaces `picture` by its copy resized to width x height. False, the
    // picture as it was, when the tool fails or makes another size.
    bool Resize(WA& picture, int width, int height);

    // Maps the true-colour `converted` inside `rect` to the nearest paints
    // (after colour correction; by OKLab when params.oklab), writing the
    // paints' colours back and their positions into `indexMap` (8-bit, same
    // size); pixels outside become black, position 0. Only the first 256
    // paints take part. Rows are shared between both cores; the result equals
    // a one-thread run. One step per row. False when there are no paints or
    // the sink cancels; the images are then partly mapped.
    bool MapToPalette(WA& converted, WA& indexMap, const Rect& rect, const PatternParams& params,
                      ProgressSink& progress);

    // Filters small spots out of `indexMap` (median filter, window from its
    // longer side), merges areas below params.paintable into a neighbour's
    // paint, and paints `converted` (true colour, same size) with the paint of
    // each position again (black for a position without a paint). Two
    // passes; one step per row of the second. False when the filter fails or
    // the sink cancels; the images are then partly done.
    bool RemoveSpots(WA& indexMap, WA& converted, const PatternParams& params,
                     ProgressSink& progress);

private:
    ToolSite& mSite;
};

} // namespace pigmenta
